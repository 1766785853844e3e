# The picture-to-Jawi board played to its star award (the seed fixes the draw).
taman_e2e(app_padankan_rumi_jawi 0 "total wrong = 0 , totalStar = 3"
          "--headless|--scene|padankan rumi jawi|--seed|3|--script|${activity_dir}/padankan_rumi_jawi.script")
