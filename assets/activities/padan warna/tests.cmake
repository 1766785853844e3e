# The colour quiz played to its star award (the seed fixes the draw).
taman_e2e(app_padan_warna 0 "total wrong = 0 , totalStar = 3"
          "--headless|--scene|padan warna|--seed|7|--script|${activity_dir}/padan_warna.script")
