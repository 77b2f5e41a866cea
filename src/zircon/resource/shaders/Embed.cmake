# Writes the built-in shader sources into one C++ file as raw string literals:
# cmake -DOUT=<file.cpp> -DDIR=<folder of the .cg files> -P Embed.cmake
set(names OnyxShaderVS OnyxShaderPS OnyxShaderVS2D OnyxShaderPS2D OnyxShaderCopy OnyxShaderDOF OnyxShaderGauss
          OnyxShaderGlareBright)
set(text "// Generated from src/zircon/resource/shaders/*.cg by Embed.cmake; edit the .cg files.\n")
string(APPEND text "namespace zircon::resource::builtin {\n")
foreach(name ${names})
  file(READ ${DIR}/${name}.cg body)
  string(APPEND text "extern const char k${name}[] = R\"onyx(${body})onyx\";\n")
endforeach()
string(APPEND text "} // namespace zircon::resource::builtin\n")
file(WRITE ${OUT}.tmp "${text}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
