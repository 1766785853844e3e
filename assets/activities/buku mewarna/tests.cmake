# Every tool of the books pops when tapped: switch, full screen, colours, pen, sizes, undo, redo.
taman_e2e(app_buku_bunyi 0 "log: full screen off"
          "--headless|--scene|buku mewarna|--data|${e2e_out}/data-bunyi|--script|${activity_dir}/buku_bunyi.script"
          -DCLEAN=${e2e_out}/data-bunyi)
# The colouring book keeps its layout at 4:3, 16:9, 21:9 and on a portrait screen.
foreach(shape 4x3 16x9 21x9 tegak)
  taman_e2e(app_buku_bentuk_${shape} 0 ""
            "--headless|--scene|buku mewarna|--data|${e2e_out}/data-bentuk-${shape}|--script|${activity_dir}/buku_bentuk_${shape}.script"
            -DCLEAN=${e2e_out}/data-bentuk-${shape})
endforeach()
