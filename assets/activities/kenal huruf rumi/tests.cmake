# The Rumi-letter cards, played from the start of the app.
taman_e2e(app_kenal_huruf_rumi 0 "" "--headless|--script|${activity_dir}/kenal_huruf_rumi.script")
