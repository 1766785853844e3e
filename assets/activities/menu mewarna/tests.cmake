# The colouring book: a page picked from the menu, painted with a stroke (and a bucket fill),
# undone, and back to the menu. Paintings are saved under XDG_DATA_HOME, which
# points into the build folder so a run never writes into the user's own.
taman_e2e(app_mewarna 0 "log: brush is click"
          "--headless|--scene|menu mewarna|--data|${e2e_out}/data-mewarna|--script|${activity_dir}/mewarna.script"
          -DCLEAN=${e2e_out}/data-mewarna)
# The books' tool switch shows the brush or the bucket, whichever paints, and their
# full-screen button flips the window and back.
taman_e2e(app_mewarna_alat 0 "log: full screen off"
          "--headless|--scene|menu mewarna|--data|${e2e_out}/data-alat|--script|${activity_dir}/mewarna_alat.script"
          -DCLEAN=${e2e_out}/data-alat)
# The books' page strip shows another page in place; each page keeps its own painting.
taman_e2e(app_mewarna_halaman 0 "sound: start sfx/drop.wav"
          "--headless|--scene|menu mewarna|--data|${e2e_out}/data-halaman|--script|${activity_dir}/mewarna_halaman.script"
          -DCLEAN=${e2e_out}/data-halaman)
# Paintings saved out of the colouring book into a pictures folder of the test's own (emptied
# first): a tap with nothing changed saves no copy, seven paintings keep the last five, two of
# them making room; and a pictures folder that is a file is named in one line.
add_test(NAME e2e.app_mewarna_simpan_clean
         COMMAND ${CMAKE_COMMAND} -E rm -rf ${e2e_out}/pictures-simpan ${e2e_out}/xdg-simpan)
set_tests_properties(e2e.app_mewarna_simpan_clean PROPERTIES FIXTURES_SETUP simpan)
taman_e2e(app_mewarna_simpan 0
          "log: painting saved: [^\n]*/pictures-simpan/Taman/kucing-20[0-9-]+\\.png \\(already, as it is now\\).*\\(the oldest, kucing-20[0-9-]+\\.png, made room\\)\n.*made room"
          "--headless|--scene|menu mewarna|--script|${activity_dir}/mewarna_simpan.script")
set_tests_properties(e2e.app_mewarna_simpan PROPERTIES FIXTURES_REQUIRED simpan ENVIRONMENT
                     "XDG_PICTURES_DIR=${e2e_out}/pictures-simpan;XDG_DATA_HOME=${e2e_out}/xdg-simpan")
taman_e2e(app_mewarna_simpan_gagal 0
          "log: painting not saved: cannot save into [^\n]*/simpan-not-a-folder/Taman: [^\n]*; it stays on its page"
          "--headless|--scene|menu mewarna|--script|${activity_dir}/mewarna_simpan_gagal.script"
          -DGARBAGE=${e2e_out}/simpan-not-a-folder)
set_tests_properties(e2e.app_mewarna_simpan_gagal PROPERTIES ENVIRONMENT
                     "XDG_PICTURES_DIR=${e2e_out}/simpan-not-a-folder;XDG_DATA_HOME=${e2e_out}/xdg-simpan-gagal")
set_tests_properties(e2e.app_mewarna PROPERTIES ENVIRONMENT XDG_DATA_HOME=${e2e_out}/xdg)
