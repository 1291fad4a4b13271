# Lays out the sample experiment of SOURCE in TARGET: only the sample's own
# files and folders, PARTS (separated by commas), so that what a run of the
# program inside SOURCE leaves there (data/, tfiles/, the hand pictures that
# the configuration screen copies over img/1001.svg .. 1004.svg) never
# reaches the laid-out sample. The hand stimuli start as the right hand's
# pictures.
file(REMOVE_RECURSE ${TARGET})
file(MAKE_DIRECTORY ${TARGET})
string(REPLACE "," ";" PARTS "${PARTS}")
foreach(part ${PARTS})
  file(COPY ${SOURCE}/${part} DESTINATION ${TARGET})
endforeach()
foreach(finger 1 2 3 4)
  configure_file(${SOURCE}/img/R${finger}.svg ${TARGET}/img/100${finger}.svg COPYONLY)
endforeach()
