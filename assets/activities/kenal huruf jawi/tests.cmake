# The Jawi letter cards, stepped through the whole deck in order (letter, forms, the
# Jawi-only badge, auto-play) and left with the back key.
taman_e2e(app_kenal_huruf_jawi 0 ""
          "--headless|--scene|kenal huruf jawi|--script|${activity_dir}/kenal_huruf_jawi.script")
