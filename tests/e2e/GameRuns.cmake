# The game itself in a real window: replays through the title with screenshots and disk audio, the
# same traces on both backends, and a replay timed for the benchmarks (label "e2e"). Python 3
# scripts around the game binary.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(group TitleInAWindow SilentTitle SameTraceOnBothBackends BenchmarkSwitches)
  add_test(NAME e2e.game.${group}
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/game_runs.py ${group})
  set_tests_properties(e2e.game.${group} PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK x-display
    ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_BOT=$<TARGET_FILE:zentrova-bot>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR}")
endforeach()

# A desktop without a display or without a sound device; the player's settings and --mute; windows
# of two sizes showing the same picture.
foreach(group StartUpMessages SettingsInAWindow)
  add_test(NAME e2e.game.${group} COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/desktop_runs.py ${group})
  set_tests_properties(e2e.game.${group} PROPERTIES LABELS e2e TIMEOUT 300 RESOURCE_LOCK x-display
    ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR}")
endforeach()

# The first stage in a window: a screenshot mid-wave with an enemy's homing lasers out.
add_test(NAME e2e.game.LasersInAWindow COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/stage_runs.py)
set_tests_properties(e2e.game.LasersInAWindow PROPERTIES LABELS e2e TIMEOUT 600 RESOURCE_LOCK x-display
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR}")

# A full volley of sixteen missiles in a window; the screenshots go to the review folder too.
add_test(NAME e2e.game.VolleyInAWindow COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/lockon_runs.py)
set_tests_properties(e2e.game.VolleyInAWindow PROPERTIES LABELS e2e TIMEOUT 600 RESOURCE_LOCK x-display
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR};ZENTROVA_REVIEW_DIR=${ZENTROVA_REVIEW_DIR}")

# The final boss replayed in a window from an autopilot's recording; screenshots go to review too.
add_test(NAME e2e.game.BossInAWindow COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/boss_runs.py)
set_tests_properties(e2e.game.BossInAWindow PROPERTIES LABELS e2e TIMEOUT 1200 RESOURCE_LOCK x-display
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR};ZENTROVA_REVIEW_DIR=${ZENTROVA_REVIEW_DIR}")

# The volley and the heaviest scene in a window in both looks: the same game, a scene that reads the
# same; the pictures go to review side by side.
add_test(NAME e2e.game.EffectsInAWindow COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/effects_runs.py)
set_tests_properties(e2e.game.EffectsInAWindow PROPERTIES LABELS e2e TIMEOUT 1200 RESOURCE_LOCK x-display
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR};ZENTROVA_REVIEW_DIR=${ZENTROVA_REVIEW_DIR}")

# The ending in a window: the headings, the pictures and the credits; the screenshots go to review.
add_test(NAME e2e.game.EndingInAWindow COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/ending_runs.py)
set_tests_properties(e2e.game.EndingInAWindow PROPERTIES LABELS e2e TIMEOUT 600 RESOURCE_LOCK x-display
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR};ZENTROVA_REVIEW_DIR=${ZENTROVA_REVIEW_DIR}")

# The X server killed mid-game, the window destroyed or the connection dropped by another program
# (under openbox): the record is saved and the game ends with status 1 and one line. The game runs
# on X servers of its own, so it takes no turn on the shared display.
add_test(NAME e2e.game.DisplayLoss COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/display_loss_runs.py)
set_tests_properties(e2e.game.DisplayLoss PROPERTIES LABELS e2e TIMEOUT 600
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR}")

# Two copies on one data folder: one quit with Escape from the title keeps the record the other set
# meanwhile. On an X server of its own, keys sent with xdotool.
add_test(NAME e2e.game.TwoCopies COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/two_copies_runs.py)
set_tests_properties(e2e.game.TwoCopies PROPERTIES LABELS e2e TIMEOUT 600
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR}")

# The replay theater in a window: opened at moments of the boss fight and compared with watching
# straight through, watched to a record that it must not keep, and driven by real key presses on an
# X server of its own; its pictures go to the review folder.
foreach(group SeekInAWindow WatchingKeepsNoRecord)
  add_test(NAME e2e.game.${group} COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/theater_runs.py ${group})
  set_tests_properties(e2e.game.${group} PROPERTIES LABELS e2e TIMEOUT 1800 RESOURCE_LOCK x-display
    ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR}")
endforeach()
add_test(NAME e2e.game.TheaterByKeys COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/theater_runs.py TheaterByKeys)
set_tests_properties(e2e.game.TheaterByKeys PROPERTIES LABELS e2e TIMEOUT 600
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR};ZENTROVA_REVIEW_DIR=${ZENTROVA_REVIEW_DIR}")

# Key taps shorter than a frame, made by xdotool in a player's window under openbox: they skip the
# splash, choose START and quit. On an X server of its own, so it takes no turn on the shared display.
add_test(NAME e2e.game.KeyTaps COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/key_tap_runs.py)
set_tests_properties(e2e.game.KeyTaps PROPERTIES LABELS e2e TIMEOUT 300
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR}")

# The final boss at its densest heard through SDL's disk audio driver: the mix stays under -0.5 dBFS.
# Paced as a player sees it (about two minutes), on an X server of its own.
add_test(NAME e2e.game.LoudestMix COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/mix_runs.py)
set_tests_properties(e2e.game.LoudestMix PROPERTIES LABELS e2e TIMEOUT 900
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR}")

# window_scale 2 and fit on a 1280x800 desktop under openbox: the framed window lies inside the
# usable area. On an X server of its own.
add_test(NAME e2e.game.WindowOnASmallDesktop COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/window_fit_runs.py)
set_tests_properties(e2e.game.WindowOnASmallDesktop PROPERTIES LABELS e2e TIMEOUT 300
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR}")

# OPTIONS from the keyboard in a player's window under openbox: the music turned down, heard going
# silent through SDL's disk audio, a key moved, the file written and the new key flying the heroine.
# On an X server of its own.
add_test(NAME e2e.game.OptionsWithKeys COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/menus_runs.py OptionsWithKeys)
set_tests_properties(e2e.game.OptionsWithKeys PROPERTIES LABELS e2e TIMEOUT 300
  ENVIRONMENT "ZENTROVA_GAME=$<TARGET_FILE:zentrova>;ZENTROVA_DATA_DIR=${ZENTROVA_DATA_DIR}")
