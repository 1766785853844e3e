# The word-matching board played to its star award (the seed fixes the draw).
taman_e2e(app_padankan_perkataan 0 "total wrong = 0 , totalStar = 3"
          "--headless|--scene|padankan perkataan|--seed|3|--script|${activity_dir}/padankan_perkataan.script")
