# The capital-letter quiz played to its star award (the seed fixes the draw).
taman_e2e(app_huruf_besar 0 "total wrong = 0 , totalStar = 3"
          "--headless|--scene|huruf besar|--seed|7|--script|${activity_dir}/huruf_besar.script")
