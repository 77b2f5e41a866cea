// Polynomial coefficient storage.
#include "quill_VML/common/QlkPolynomial.h"

#include "quill_VML/common/QlkServices.h"

namespace quill {

QlkPolynomial::QlkPolynomial(int degree) { setDegree(degree); }

QlkPolynomial::~QlkPolynomial() { setDegree(-1); }

bool QlkPolynomial::setDegree(int n)
{
    if (n == _degree)
        return true;
    if (n < 0) {
        freeCurrent(_coefficients);
        _coefficients = nullptr;
        _degree = -1;
        return true;
    }
    auto* fresh = static_cast<float*>(allocateCurrent(sizeof(float) * static_cast<std::size_t>(n + 1)));
    if (!fresh)
        return false;
    int kept = _degree < 0 ? 0 : (_degree < n ? _degree : n) + 1;
    for (int i = 0; i <= n; ++i)
        fresh[i] = i < kept ? _coefficients[i] : 0.0f;
    freeCurrent(_coefficients);
    _coefficients = fresh;
    _degree = n;
    return true;
}

} // namespace quill
