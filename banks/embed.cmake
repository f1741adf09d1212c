# Writes a C++ source holding every bank file and its lines' canonical forms as string literals,
# each under its file's name; the program takes the banks its kinds' table names from them.
# Called as: cmake -DBANK_DIR=... -DFORMS_DIR=... -DBANKS=a,b,... -DOUT=... -P embed.cmake
set(content "// Generated from the files in banks/; do not edit.\n#include \"banks/builtin_banks.h\"\n\n")
string(APPEND content "namespace quorvel::banks {\n\n")
string(REPLACE "," ";" BANKS "${BANKS}")
list(LENGTH BANKS count)
string(APPEND content "extern const BankFile kBankFiles[${count}] = {\n")
foreach(bank ${BANKS})
  file(READ "${BANK_DIR}/${bank}" text)
  set(forms "")
  if(EXISTS "${FORMS_DIR}/${bank}.forms")
    file(READ "${FORMS_DIR}/${bank}.forms" forms)
  endif()
  # Each length written out: the table is then filled when the program is built, and no text
  # is read (and so brought into memory) before a book asks for its bank.
  string(LENGTH "${text}" text_length)
  string(LENGTH "${forms}" forms_length)
  string(APPEND content "  {\"${bank}\", {R\"QBANK(${text})QBANK\", ${text_length}}, "
                        "{R\"QBANK(${forms})QBANK\", ${forms_length}}},\n")
endforeach()
string(APPEND content "};\nextern const size_t kBankFileCount = ${count};\n\n}  // namespace quorvel::banks\n")
file(WRITE "${OUT}.tmp" "${content}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
