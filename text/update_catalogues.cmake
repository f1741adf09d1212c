# Rewrites po/quorvel.pot from the sources and brings po/en.po up to it: English's words are the
# sources' own, so its catalogue is the template with every text given back unchanged. A file
# whose messages did not change keeps its bytes (and its date).
# Called as: cmake -DXGETTEXT=... -DMSGEN=... -DSOURCE_DIR=... -DPOT=... -DARGS=a|b -DFILES=a|b
#            [-DEN_PO=...] -P update_catalogues.cmake
string(REPLACE "|" ";" ARGS "${ARGS}")
string(REPLACE "|" ";" FILES "${FILES}")

# Replaces `file` by `made` unless they differ only in their dates.
function(replace_if_changed made file)
  if(EXISTS ${file})
    file(READ ${made} new)
    file(READ ${file} old)
    string(REGEX REPLACE "\"(POT-Creation|PO-Revision)-Date: [^\"]*\"\n" "" new "${new}")
    string(REGEX REPLACE "\"(POT-Creation|PO-Revision)-Date: [^\"]*\"\n" "" old "${old}")
    if(new STREQUAL old)
      file(REMOVE ${made})
      return()
    endif()
  endif()
  file(RENAME ${made} ${file})
endfunction()

execute_process(COMMAND ${XGETTEXT} ${ARGS} -o ${POT}.new ${FILES}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "xgettext failed")
endif()
if(NOT EN_PO)
  file(RENAME ${POT}.new ${POT})
  return()
endif()
execute_process(COMMAND ${MSGEN} --lang=en -o ${EN_PO}.new ${POT}.new RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "msgen failed")
endif()
file(READ ${EN_PO}.new po)
string(REPLACE "#, fuzzy\nmsgid \"\"" "msgid \"\"" po "${po}")
string(REPLACE "nplurals=INTEGER; plural=EXPRESSION;" "nplurals=2; plural=(n != 1);" po "${po}")
string(REPLACE "Language-Team: LANGUAGE <LL@li.org>" "Language-Team: English" po "${po}")
string(REGEX REPLACE "# SOME DESCRIPTIVE TITLE.\n[^\n]*\n[^\n]*\n[^\n]*\n#\n"
       "# Quorvel's English words: the sources' own texts, unchanged.\n#\n" po "${po}")
string(REGEX MATCH "POT-Creation-Date: [^\\\\]*" made "${po}")
string(REPLACE "POT-Creation-Date: " "" made "${made}")
string(REPLACE "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE" "PO-Revision-Date: ${made}" po "${po}")
string(REPLACE "Last-Translator: FULL NAME <EMAIL@ADDRESS>" "Last-Translator: Quorvel" po "${po}")
file(WRITE ${EN_PO}.new "${po}")
replace_if_changed(${POT}.new ${POT})
replace_if_changed(${EN_PO}.new ${EN_PO})
