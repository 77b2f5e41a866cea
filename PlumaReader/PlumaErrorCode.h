// The two code spaces of read errors: the card library's codes and the reader codes the game sees.
#pragma once

namespace pluma {

class PlumaErrorCode {
public:
    static constexpr int kLibraryCodes = 31; // 0 to 30
    // A library code without a reader code gives 1; a reader code without a library code gives 31.
    static int toReader(int libraryCode);
    static int toLibrary(int readerCode);
    // The English text of a reader code; none (nullptr) for a code without a library code.
    static const char* text(int readerCode);
    // The text of a library code, looked up modulo 31.
    static const char* libraryText(int libraryCode);
};

} // namespace pluma
