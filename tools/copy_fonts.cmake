# Copies Liberation Sans (metric-compatible with the faces the texts name)
# into the sample experiment under every font name it uses; "bd" before the
# extension names the bold face.
foreach(name assets/arial assets/helvetica assets/img/helvetica img/helvetica)
  configure_file(${FONTS}/LiberationSans-Regular.ttf ${TARGET}/${name}.ttf COPYONLY)
  configure_file(${FONTS}/LiberationSans-Bold.ttf ${TARGET}/${name}bd.ttf COPYONLY)
endforeach()
