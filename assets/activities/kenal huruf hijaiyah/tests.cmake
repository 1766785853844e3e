# The hijaiyah letter cards, stepped through the whole deck in order (letter, names,
# auto-play) and left with the back key.
taman_e2e(app_kenal_huruf_hijaiyah 0 ""
          "--headless|--scene|kenal huruf hijaiyah|--script|${activity_dir}/kenal_huruf_hijaiyah.script")
