#pragma once

#include <QString>
#include <functional>

namespace kivo {
class Random;
}

// Makes a new User ID: three characters of the surname, three of the forename (letters in capitals, short
// names filled up with random capitals), three digits from 0 to 8 and three random capitals, every
// apostrophe turned into "O". When isTaken is given, a code already in use is drawn again (a bounded
// number of times), so two people with the same name letters never share an ID.
QString Create_Unique_ID(const QString &surname, const QString &forename,
                         const std::function<bool(const QString &)> &isTaken = {});

namespace kivo {
// One draw of the rule above from the given generator.
QString drawUserId(const QString &surname, const QString &forename, Random &random);
}
