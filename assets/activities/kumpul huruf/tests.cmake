# The letter collection played to its award (the seed fixes the round).
taman_e2e(app_kumpul_huruf 0 "Game Over"
          "--headless|--scene|kumpul huruf|--seed|14|--script|${activity_dir}/kumpul_huruf.script")
# The letter game's start bubbles pop and remove themselves; its hint shows and hides on a tap.
taman_e2e(app_kumpul_huruf_hiasan 0 "sound: start sfx/drop.wav"
          "--headless|--scene|kumpul huruf|--seed|14|--script|${activity_dir}/kumpul_huruf_hiasan.script")
# Letter-collection rounds from the word table: a Rumi one to its award and on to the next
# word, and a Jawi one chosen with the scene's switch, ending on the award's home button.
taman_e2e(app_kumpul_huruf_rumi 0 "log: say lebah"
          "--headless|--scene|kumpul huruf|--seed|14|--script|${activity_dir}/kumpul_huruf_rumi.script")
taman_e2e(app_kumpul_huruf_jawi 0 "log: say ayam"
          "--headless|--scene|kumpul huruf|--seed|14|--script|${activity_dir}/kumpul_huruf_jawi.script")
