# The first-word cards, stepped through every card.
taman_e2e(app_kenal_perkataan 0 ""
          "--headless|--scene|kenal perkataan|--script|${activity_dir}/kenal_perkataan.script")
