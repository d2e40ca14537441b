noxa_content_module(fonts SOURCES content/fonts/gen_fonts.cpp LIBS PkgConfig::FREETYPE)
