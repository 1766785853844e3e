# The colour and first-word cards, stepped through every card (auto-play on the colours).
taman_e2e(app_kenal_warna 0 ""
          "--headless|--scene|kenal warna|--script|${activity_dir}/kenal_warna.script")
