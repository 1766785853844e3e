# End-to-end tests of the `taman` binary, run by ctest: the command line and the headless
# runner on the app's own scenes. (The scripts at the top of e2e/ run in process on fixture
# scenes, from tests_frontend.)
if(TARGET taman)
  set(e2e_dir ${CMAKE_CURRENT_SOURCE_DIR}/e2e)
  set(e2e_out ${CMAKE_CURRENT_BINARY_DIR}/e2e-output)
  file(MAKE_DIRECTORY ${e2e_out})
  function(taman_e2e name code regex args)
    set(extra ${ARGN})
    add_test(NAME e2e.${name}
             COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:taman> "-DARGS=${args}" -DCODE=${code}
                     "-DREGEX=${regex}" ${extra} -P ${e2e_dir}/run_expect.cmake
             WORKING_DIRECTORY ${e2e_out})
    set_tests_properties(e2e.${name} PROPERTIES TIMEOUT 60)
  endfunction()
  taman_e2e(help 0 "usage:.*--headless --script FILE" "--help")
  taman_e2e(version 0 "^taman [0-9]+\\.[0-9]+" "--version")
  taman_e2e(unknown_argument 2 "unknown argument '--frobnicate'" "--frobnicate")
  taman_e2e(script_bad_line 1 "bad_line.script:3: unknown command 'teleport'"
            "--headless|--script|${e2e_dir}/cli/bad_line.script")
  taman_e2e(script_failed_expectation 1
            "failed_expect.script:2: expected scene nowhere, found scene preloader"
            "--headless|--script|${e2e_dir}/cli/failed_expect.script")
  # A damaged preferences file is moved aside, said in the log, and the app starts anyway.
  taman_e2e(prefs_moved_aside 0 "log: The preferences file .*bad-prefs.db.* was moved to"
            "--headless|--script|${e2e_dir}/app/start.script|--prefs|${e2e_out}/bad-prefs.db"
            -DGARBAGE=${e2e_out}/bad-prefs.db)
  # Something that is no file (a device, a folder) is refused, never moved aside.
  taman_e2e(prefs_not_a_file 2 "taman: --prefs /dev/null: it is not a regular file"
            "--headless|--script|${e2e_dir}/app/start.script|--prefs|/dev/null")
  taman_e2e(app_start 0 "" "--headless|--script|${e2e_dir}/app/start.script|--seed|1")
  taman_e2e(app_back_key_quits 0 "" "--headless|--script|${e2e_dir}/app/back_quits.script")
  taman_e2e(app_restart_and_kill 0 "sound: start narration/jumpa_lagi.wav on MainManager"
            "--headless|--script|${e2e_dir}/app/restart_and_kill.script")
  taman_e2e(app_start_small_window 0 ""
            "--headless|--script|${e2e_dir}/app/start.script|--size|800x600|--fps|30")
  # Home and settings, played from the start of the app.
  taman_e2e(app_home_navigation 0 "" "--headless|--script|${e2e_dir}/app/home_navigation.script")
  taman_e2e(app_back_key_every_activity 0 ""
            "--headless|--script|${e2e_dir}/app/back_key_every_activity.script")
  taman_e2e(app_tetapan_controls 0 "" "--headless|--script|${e2e_dir}/app/tetapan_controls.script")
endif()
if(TARGET taman)
  # A damaged thumbnail placed in the run's data folder: said in the log, the plain icon shown,
  # and written again once the page is left.
  taman_e2e(app_mewarna_damaged_thumbnail 0
            "thumbnail of page 'kucing' not shown: [^\n]*kucing-thumb.png: not a PNG file"
            "--headless|--data|${e2e_out}/data-damaged|--script|${e2e_dir}/app/mewarna_damaged_thumbnail.script"
            -DCLEAN=${e2e_out}/data-damaged)
  # The shop: a purchase behind the grown-ups' gate (the seed fixes its sum), a priced page
  # refused with an empty wallet; the page priced 0 open without buying, and its back arrow and
  # the back key both return to the shop.
  taman_e2e(app_kedai 0 "log: not enough star"
            "--headless|--scene|kedai|--seed|5|--script|${e2e_dir}/app/kedai.script")
  # The parents' corner through the grown-ups' gate; the rest screen once the day's limit is
  # played (the seeds fix the gate's sums).
  taman_e2e(app_ruang_ibu_bapa 0 "ParentGate: passed"
            "--headless|--scene|tetapan|--seed|5|--script|${e2e_dir}/app/ruang_ibu_bapa.script")
  taman_e2e(app_rehat 0 "time to rest"
            "--headless|--scene|tetapan|--seed|5|--fps|10|--script|${e2e_dir}/app/rehat.script")
  set_tests_properties(e2e.app_kedai PROPERTIES ENVIRONMENT XDG_DATA_HOME=${e2e_out}/xdg)
  # The shop's book button opens the colouring book on its own first page, not the one last chosen.
  taman_e2e(app_kedai_buku 0 "sound: start sfx/pop.wav"
            "--headless|--scene|kedai|--data|${e2e_out}/data-kedai-buku|--script|${e2e_dir}/app/kedai_buku.script"
            -DCLEAN=${e2e_out}/data-kedai-buku)
  # Home's prompt panels, counted over starts of home within one run: the new games on the
  # fourth (one of them opened from it), the review on the sixth (a face thanks and closes it,
  # and the back key still quits).
  taman_e2e(app_home_new_games 0 "" "--headless|--script|${e2e_dir}/app/home_new_games.script")
  taman_e2e(app_home_review 0 "" "--headless|--script|${e2e_dir}/app/home_review.script")
  # Installed into a fresh prefix, the app runs on the assets it brought.
  add_test(NAME e2e.install_and_run
           COMMAND bash ${e2e_dir}/install_and_run.sh ${CMAKE_BINARY_DIR} ${e2e_out}/install
                   ${e2e_dir}/app/start.script)
  set_tests_properties(e2e.install_and_run PROPERTIES TIMEOUT 120)
  # The real window under Xvfb: preloader, home, music reaching the device, a clean exit.
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME e2e.window_under_xvfb
             COMMAND bash ${e2e_dir}/window_under_xvfb.sh $<TARGET_FILE:taman> ${e2e_out}/window)
    set_tests_properties(e2e.window_under_xvfb PROPERTIES TIMEOUT 60)
  endif()
endif()
if(TARGET taman)
  # A syllable tile of the word cards says its syllable in the voice picked in the settings.
  taman_e2e(app_suku_kata_voice 0 "log: PlayAudioAlphabet on 'Syllable': says Vessa/suku_ku.wav"
            "--headless|--scene|tetapan|--script|${e2e_dir}/app/suku_kata_voice.script")
  set_tests_properties(e2e.app_suku_kata_voice PROPERTIES
                       ENVIRONMENT XDG_DATA_HOME=${e2e_out}/xdg-suku-kata)
endif()
# Starting like a desktop program: a bad --scene lists the scenes; no display is refused in one
# line and no sound card is one log line (under Xvfb); full screen fills a screen that has no
# window manager and is remembered; the Debian package is built, unpacked, run and validated.
if(TARGET taman)
  taman_e2e(scene_unknown 2 "--scene 'nowhere' is not a scene of the app; the scenes are:\n  preloader\n  home\n"
            "--headless|--scene|nowhere|--script|${e2e_dir}/app/start.script")
  taman_e2e(fullscreen_and_windowed 2 "--fullscreen and --windowed exclude each other"
            "--fullscreen|--windowed")
  find_program(XVFB_RUN xvfb-run)
  find_program(XDOTOOL xdotool)
  if(XVFB_RUN)
    add_test(NAME e2e.display_and_sound
             COMMAND bash ${e2e_dir}/display_and_sound.sh $<TARGET_FILE:taman> ${e2e_out}/display-and-sound)
    set_tests_properties(e2e.display_and_sound PROPERTIES TIMEOUT 90)
  endif()
  if(XVFB_RUN AND XDOTOOL)
    add_test(NAME e2e.window_modes
             COMMAND bash ${e2e_dir}/window_modes.sh $<TARGET_FILE:taman> ${e2e_out}/window-modes)
    set_tests_properties(e2e.window_modes PROPERTIES TIMEOUT 90)
  endif()
  # Packs what the build installs, so it runs after everything else of the build is made; a
  # sanitizer build's binary is no package to ship.
  if(NOT TAMAN_SANITIZE)
    add_test(NAME e2e.package_deb
             COMMAND bash ${e2e_dir}/package_deb.sh ${CMAKE_BINARY_DIR} ${e2e_out}/package
                     ${e2e_dir}/app/start.script)
    set_tests_properties(e2e.package_deb PROPERTIES TIMEOUT 300 RUN_SERIAL TRUE)
  endif()
  # librsvg is opened when the first picture is drawn, not at exec; then the package must name it.
  add_test(NAME e2e.librsvg_opened_on_first_use
           COMMAND sh -c "! readelf -d \"$1\" | grep -q 'NEEDED.*librsvg' && grep -q \
                    'CPACK_DEBIAN_PACKAGE_DEPENDS.*librsvg2-2' \"$2\"" -
                   $<TARGET_FILE:taman> ${CMAKE_BINARY_DIR}/CPackConfig.cmake)
endif()
# Two children on one device, seeded beside the --prefs file: the chooser follows the preloader,
# each child earns stars by tracing, and each wallet (and paintings folder) is that child's own.
if(TARGET taman)
  add_test(NAME e2e.app_two_children
           COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:taman>
                   -DFIXTURE=${e2e_dir}/app/two_children.json -DOUT=${e2e_out}/two-children
                   -DSCRIPT=${e2e_dir}/app/two_children.script
                   -P ${e2e_dir}/app/two_children.cmake
           WORKING_DIRECTORY ${e2e_out})
  set_tests_properties(e2e.app_two_children PROPERTIES TIMEOUT 60
                       ENVIRONMENT XDG_DATA_HOME=${e2e_out}/xdg-two-children)
endif()
# The family's own voice: a word recorded on the page 'suara keluarga' and heard on the word card,
# with SDL's disk driver as the microphone reading a tone in silence that sox makes first; and the
# page without a microphone (the driver pointed at a file that does not exist).
if(TARGET taman)
  find_program(SOX sox)
  if(SOX)
    set(family_dir ${e2e_out}/family-voice)
    add_test(NAME e2e.app_family_voice_microphone
             COMMAND sh -c "rm -rf '${family_dir}' && mkdir -p '${family_dir}' && '${SOX}' -n -r 22050 -c 1 -b 32 -e floating-point -t raw '${family_dir}/microphone.raw' synth 0.8 sine 330 vol 0.2 pad 0.5 1.0")
    set_tests_properties(e2e.app_family_voice_microphone PROPERTIES FIXTURES_SETUP family_voice)
    taman_e2e(app_family_voice 0 "log: narration: kata/kuda in the family's voice"
              "--headless|--scene|suara keluarga|--script|${e2e_dir}/app/family_voice.script")
    taman_e2e(app_family_voice_no_microphone 0 "log: keluarga: cannot record: no microphone"
              "--headless|--scene|suara keluarga|--script|${e2e_dir}/app/family_voice_no_microphone.script")
    set_tests_properties(e2e.app_family_voice e2e.app_family_voice_no_microphone PROPERTIES
                         FIXTURES_REQUIRED family_voice)
    set_tests_properties(e2e.app_family_voice PROPERTIES ENVIRONMENT
      "SDL_AUDIODRIVER=disk;SDL_DISKAUDIODELAY=0;SDL_DISKAUDIOFILEIN=${family_dir}/microphone.raw;SDL_DISKAUDIOFILE=${family_dir}/speaker.raw;XDG_DATA_HOME=${family_dir}/xdg")
    set_tests_properties(e2e.app_family_voice_no_microphone PROPERTIES ENVIRONMENT
      "SDL_AUDIODRIVER=disk;SDL_DISKAUDIOFILEIN=${family_dir}/no-microphone.raw;SDL_DISKAUDIOFILE=${family_dir}/speaker-2.raw;XDG_DATA_HOME=${family_dir}/xdg-none")
  endif()
endif()
# Each activity under assets/activities/ brings its own end-to-end scripts: its tests.cmake
# registers them (activity_dir is its folder); in a folder without one, each script is played
# from the activity's scene and must end with exit status 0.
if(TARGET taman)
  file(GLOB activity_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/assets/activities/*)
  foreach(activity_dir IN LISTS activity_dirs)
    if(EXISTS "${activity_dir}/tests.cmake")
      include("${activity_dir}/tests.cmake")
    elseif(IS_DIRECTORY "${activity_dir}")
      get_filename_component(activity "${activity_dir}" NAME)
      file(GLOB activity_scripts CONFIGURE_DEPENDS "${activity_dir}/*.script")
      foreach(script IN LISTS activity_scripts)
        get_filename_component(stem "${script}" NAME_WE)
        taman_e2e(app_${stem} 0 "" "--headless|--scene|${activity}|--script|${script}")
      endforeach()
    endif()
  endforeach()
endif()
