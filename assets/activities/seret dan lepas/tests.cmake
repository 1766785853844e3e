# The drag-and-drop board played to its star award.
taman_e2e(app_seret_dan_lepas 0 "Game Over"
          "--headless|--scene|seret dan lepas|--script|${activity_dir}/seret_dan_lepas.script")
# The drag-and-drop board's trees each show one colour pair, crown and trunk alike.
taman_e2e(app_seret_dan_lepas_pokok 0 "sound: start sfx/drop.wav"
          "--headless|--scene|seret dan lepas|--seed|3|--script|${activity_dir}/seret_dan_lepas_pokok.script")
