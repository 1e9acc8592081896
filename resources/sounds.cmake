# Sounds: tools/sfxsynth synthesises every clip at build time into Sounds/<name>.wav.
# The names are the game's sound names; sfxsynth fails on a name it has no recipe for,
# and on any clip that comes out silent or clipped.
set(QS_SOUND_NAMES
  cargoRelease fx_cargo_splash cargoSuccess dropSpot
  fall_wood fall_metal fall_heavy fall_soft fall_boom
  uiClick levelWin levelFail niceStack starChime
  wind waves)
set(sound_files)
foreach(name IN LISTS QS_SOUND_NAMES)
  list(APPEND sound_files ${QS_RESOURCE_DIR}/Sounds/${name}.wav)
endforeach()
add_custom_command(OUTPUT ${sound_files}
  COMMAND $<TARGET_FILE:sfxsynth> ${QS_RESOURCE_DIR}/Sounds ${QS_SOUND_NAMES}
  DEPENDS sfxsynth COMMENT "Synthesising sounds" VERBATIM)
list(APPEND outputs ${sound_files})
