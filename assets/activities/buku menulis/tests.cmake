# The writing book: its full-screen button, its page strip, a sound for every tool.
taman_e2e(app_menulis_layar_penuh 0 "log: full screen off"
          "--headless|--scene|buku menulis|--data|${e2e_out}/data-layar-penuh|--script|${activity_dir}/menulis_layar_penuh.script"
          -DCLEAN=${e2e_out}/data-layar-penuh)
taman_e2e(app_menulis_halaman 0 "sound: start sfx/drop.wav"
          "--headless|--scene|buku menulis|--data|${e2e_out}/data-menulis-halaman|--script|${activity_dir}/menulis_halaman.script"
          -DCLEAN=${e2e_out}/data-menulis-halaman)
taman_e2e(app_menulis_bunyi 0 "log: full screen off"
          "--headless|--scene|buku menulis|--data|${e2e_out}/data-menulis-bunyi|--script|${activity_dir}/menulis_bunyi.script"
          -DCLEAN=${e2e_out}/data-menulis-bunyi)
