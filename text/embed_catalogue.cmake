# Writes a C++ source holding a compiled catalogue's bytes.
# Called as: cmake -DMO=... -DOUT=... -DNAME=... -P embed_catalogue.cmake
file(READ "${MO}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUT}.tmp"
  "// Generated from a compiled catalogue; do not edit.\n"
  "#include \"text/english_catalogue.h\"\n\n"
  "namespace quorvel::text {\n"
  "namespace {\nconst char kBytes[] = {\n  ${bytes}};\n}  // namespace\n"
  "extern const std::string_view ${NAME}(kBytes, ${size});\n"
  "}  // namespace quorvel::text\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
