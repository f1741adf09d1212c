# Rewrites po/quorvel.pot from the sources and brings po/en.po up to it: English's words are the
# sources' own, so its catalogue is the template with every text given back unchanged.
# Called as: cmake -DXGETTEXT=... -DMSGEN=... -DSOURCE_DIR=... -DPOT=... -DARGS=a|b -DFILES=a|b
#            -P update_catalogues.cmake
string(REPLACE "|" ";" ARGS "${ARGS}")
string(REPLACE "|" ";" FILES "${FILES}")
execute_process(COMMAND ${XGETTEXT} ${ARGS} -o ${POT} ${FILES}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xgettext failed")
endif()
if(NOT EN_PO)
  return()
endif()
execute_process(COMMAND ${MSGEN} --lang=en -o ${EN_PO} ${POT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msgen failed")
endif()
file(READ ${EN_PO} po)
string(REPLACE "#, fuzzy\nmsgid \"\"" "msgid \"\"" po "${po}")
string(REPLACE "nplurals=INTEGER; plural=EXPRESSION;" "nplurals=2; plural=(n != 1);" po "${po}")
string(REPLACE "Language-Team: LANGUAGE <LL@li.org>" "Language-Team: English" po "${po}")
string(REGEX REPLACE "# SOME DESCRIPTIVE TITLE.\n[^\n]*\n[^\n]*\n[^\n]*\n#\n"
       "# Quorvel's English words: the sources' own texts, unchanged.\n#\n" po "${po}")
string(REGEX MATCH "POT-Creation-Date: [^\\]*" made "${po}")
string(REPLACE "POT-Creation-Date: " "" made "${made}")
string(REPLACE "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE" "PO-Revision-Date: ${made}" po "${po}")
string(REPLACE "Last-Translator: FULL NAME <EMAIL@ADDRESS>" "Last-Translator: Quorvel" po "${po}")
file(WRITE ${EN_PO} "${po}")
