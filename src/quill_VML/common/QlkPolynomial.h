// The coefficients of one polynomial, held in the library's current heap.
#pragma once

#include "quill_VML/common/QlkBase.h"

namespace quill {

class QlkPolynomial : public QlkBase {
public:
    explicit QlkPolynomial(int degree = -1);
    ~QlkPolynomial() override;
    QlkPolynomial(const QlkPolynomial&) = delete;
    QlkPolynomial& operator=(const QlkPolynomial&) = delete;

    // False (and the polynomial unchanged) when the heap gives nothing.
    bool setDegree(int degree);
    int degree() const { return _degree; }
    float* coefficients() { return _coefficients; }

private:
    int _degree = -1;
    float* _coefficients = nullptr;
};

} // namespace quill
