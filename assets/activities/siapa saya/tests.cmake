# The who-am-I quiz played to its star award (the draw is fixed by the seed its script was
# written for); the progress view after it; the award panel's play-again (after a game whose
# first answer was wrong, shown by the card's shake) and home buttons.
# The who-am-I quiz, the word-matching board and the letter collection, each played to its
# star award (the quiz's draw is fixed by the seed its script was written for).
taman_e2e(app_siapa_saya 0 "total wrong = 0 , totalStar = 3"
          "--headless|--scene|siapa saya|--seed|7|--script|${activity_dir}/siapa_saya.script")
taman_e2e(app_progress_after_quiz 0 "ParentGate: passed"
          "--headless|--scene|siapa saya|--seed|7|--script|${activity_dir}/progress_after_quiz.script")
taman_e2e(app_award_play_again 0 "total wrong = 1 , totalStar = 2"
          "--headless|--scene|siapa saya|--seed|7|--script|${activity_dir}/award_play_again.script")
taman_e2e(app_award_home 0 "total wrong = 0 , totalStar = 3"
          "--headless|--scene|siapa saya|--seed|7|--script|${activity_dir}/award_home.script")
