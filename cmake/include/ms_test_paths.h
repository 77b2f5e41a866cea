// Where the source and build trees are, for test code (forced into every test source).
#pragma once

extern "C" const char ms_source_dir[];
extern "C" const char ms_binary_dir[];

#define MS_SOURCE_DIR ms_source_dir
#define MS_BINARY_DIR ms_binary_dir
