# The number cards, played from the start of the app.
taman_e2e(app_kenal_nombor 0 "" "--headless|--script|${activity_dir}/kenal_nombor.script")
