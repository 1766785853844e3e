# The writing menu: a page picked, written on, undone, and back to the menu.
taman_e2e(app_menulis 0 "log: Scale size = 8"
          "--headless|--scene|menu menulis|--script|${activity_dir}/menulis.script")
# Tracing in the writing book: a letter traced and paid one star (once per visit, the menu icon
# then showing the painting), and strokes refused (wrong way, off the path) before the letter is
# traced. Each starts from a fresh preferences file so the star count is its own.
taman_e2e(app_menulis_tracing_accepted 0 "log: tracing: one star"
          "--headless|--scene|menu menulis|--prefs|${e2e_out}/tracing-accepted.db|--script|${activity_dir}/menulis_tracing_accepted.script"
          -DGARBAGE=${e2e_out}/tracing-accepted.db)
taman_e2e(app_menulis_tracing_refused 0 "not counted \\(off the path\\)"
          "--headless|--scene|menu menulis|--prefs|${e2e_out}/tracing-refused.db|--script|${activity_dir}/menulis_tracing_refused.script"
          -DGARBAGE=${e2e_out}/tracing-refused.db)
set_tests_properties(e2e.app_menulis_tracing_accepted e2e.app_menulis_tracing_refused
                     PROPERTIES ENVIRONMENT XDG_DATA_HOME=${e2e_out}/xdg-tracing)
set_tests_properties(e2e.app_menulis PROPERTIES ENVIRONMENT XDG_DATA_HOME=${e2e_out}/xdg)
