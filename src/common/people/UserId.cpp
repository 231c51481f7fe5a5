#include "common/people/UserId.h"

#include "common/people/NameTidying.h"
#include "platform/Random.h"

namespace {

QChar randomCapital(kivo::Random &random)
{
    return QChar(u'A' + random.bounded(0, 26));
}

QChar randomDigit(kivo::Random &random)
{
    return QChar(u'0' + random.bounded(0, 9)); // 0 to 8: the codes never hold a 9
}

QString namePart(const QString &name, kivo::Random &random)
{
    if (name.isEmpty())
        return {};
    // Character by character: QString::toUpper turns "ß" into "SS" and would lengthen the code.
    QString part = name.left(3);
    for (QChar &c : part)
        c = c.toUpper();
    while (part.size() < 3)
        part += randomCapital(random);
    return part;
}

} // namespace

namespace kivo {

QString drawUserId(const QString &surname, const QString &forename, Random &random)
{
    QString code = namePart(surname, random) + namePart(forename, random);
    for (int i = 0; i < 3; ++i)
        code += randomDigit(random);
    for (int i = 0; i < 3; ++i)
        code += randomCapital(random);
    // The code is later quoted in statements and shown on screens: no apostrophes.
    return RemoveCharacters(code, u'\'', u'O');
}

} // namespace kivo

QString Create_Unique_ID(const QString &surname, const QString &forename,
                         const std::function<bool(const QString &)> &isTaken)
{
    constexpr int maxDraws = 1000;
    kivo::Random &random = kivo::Random::instance();
    QString code = kivo::drawUserId(surname, forename, random);
    for (int draw = 1; isTaken && draw < maxDraws && isTaken(code); ++draw)
        code = kivo::drawUserId(surname, forename, random);
    return code;
}
