// Building a read result from the card library's record.
#include "ReaderResult.h"

namespace pluma {

ReaderResultImpl::ReaderResultImpl(const CardRecord& r)
    : feliCa((r.flags & 1u) != 0),
      cardId(feliCa ? PlumaCardId::fromFeliCa(r.feliCa) : PlumaCardId::fromAccessCode(r.accessCode)),
      accessCode(r.accessCode.isValid() ? r.accessCode : PlumaAccessCode::invalid()), accountId(r.accountId)
{
}

ReaderResultImpl::ReaderResultImpl(bool f, const PlumaCardId& id, const PlumaAccessCode& code, std::int32_t account)
    : feliCa(f), cardId(id), accessCode(code), accountId(account)
{
}

} // namespace pluma
