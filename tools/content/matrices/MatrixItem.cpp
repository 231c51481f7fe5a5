/*
 * Makes 3 x 3 picture puzzles from a number and an answer place: a grid that follows rules, its
 * right answer and five wrong ones. makeMatrixItem seeds a builder with the number, planRules
 * picks rules by how high the number is, and the builder writes them into the grid and records
 * which attributes change. The finished grid then goes through completesMatrix, the same test that
 * turns away wrong answers which would also fit. One Dice serves all of this, so adding, dropping
 * or moving a single draw changes what is drawn after it.
 */
#include "MatrixItem.h"

#include <QSet>

#include <algorithm>
#include <stdexcept>

namespace kivo::content {

namespace {

constexpr Attribute kAll[kAttributeCount] = {Attribute::Shape, Attribute::Count, Attribute::Size, Attribute::Fill,
                                             Attribute::Hand,  Attribute::Dot,   Attribute::Lines};

// A small generator of our own: std's distributions differ between libraries, and every build must
// draw the same items.
class Dice
{
public:
    explicit Dice(quint64 seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x5EED) {}
    // Gives 0 to n - 1 and moves the state on by one step; n must be above zero. The arithmetic is
    // unsigned, where overflow is defined to wrap.
    int below(int n)
    {
        m_state += 0x9E3779B97F4A7C15ull;
        quint64 z = m_state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return int(z % quint64(n));
    }
    int between(int lowest, int highest) { return lowest + below(highest - lowest + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_state;
};

using Values = std::array<int, 9>;

Values valuesOf(const MatrixGrid &grid, Attribute attribute)
{
    Values v{};
    for (int i = 0; i < 9; ++i)
        v[i] = grid[i].get(attribute);
    return v;
}

// Number of places on the attribute's circle, 0 for one that does not wrap. For the pointer and
// the dot it must be attributeHighest + 1: the pointer runs 0..7, so one step past 7 is 0 again.
int cycleOf(Attribute attribute)
{
    switch (attribute) {
    case Attribute::Hand:
        return 8;
    case Attribute::Dot:
        return 4;
    default:
        return 0;
    }
}

// Nine equal values pass too, so an attribute that no rule touches fits, also when it is -1 (none)
// throughout.
bool rowsAlike(const Values &v)
{
    for (int r = 0; r < 3; ++r)
        if (v[r * 3] != v[r * 3 + 1] || v[r * 3] != v[r * 3 + 2])
            return false;
    return true;
}

bool columnsAlike(const Values &v)
{
    for (int c = 0; c < 3; ++c)
        if (v[c] != v[3 + c] || v[c] != v[6 + c])
            return false;
    return true;
}

// Three different looks, each once in every row and every column.
bool latinSquare(const Values &v)
{
    const QSet<int> looks{v[0], v[1], v[2]};
    if (looks.size() != 3)
        return false;
    // Comparing sets also catches repeats: a row 0 0 1 makes a set of two, which cannot equal the
    // three looks of the first row.
    for (int i = 0; i < 3; ++i) {
        if (QSet<int>{v[i * 3], v[i * 3 + 1], v[i * 3 + 2]} != looks || QSet<int>{v[i], v[3 + i], v[6 + i]} != looks)
            return false;
    }
    return true;
}

// value(row, column) = first + a * row + b * column, on the whole numbers or round a circle of `cycle`.
bool progression(const Values &v, int cycle)
{
    if (cycle && std::any_of(v.begin(), v.end(), [](int x) { return x < 0; }))
        return false;
    // Both steps come from the top left cell and its two neighbours; the loop then holds all nine
    // cells to them. A pointer row 6 7 0 gives b = 1, expects 8 in the third column, and 8 wraps
    // to 0.
    const int a = v[3] - v[0], b = v[1] - v[0];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            int expected = v[0] + a * r + b * c;
            int actual = v[r * 3 + c];
            if (cycle) {
                // The remainder of a negative number is negative in C++, hence the second round:
                // -3 on a circle of 8 stays -3 at first, then becomes 5.
                expected = ((expected % cycle) + cycle) % cycle;
                actual %= cycle;
            }
            if (expected != actual)
                return false;
        }
    }
    return true;
}

// The third stroke set of each row (or column) is what the first two do not share.
bool strokesCombine(const Values &v, bool rows)
{
    for (int i = 0; i < 3; ++i) {
        const int first = rows ? v[i * 3] : v[i], second = rows ? v[i * 3 + 1] : v[3 + i];
        const int third = rows ? v[i * 3 + 2] : v[6 + i];
        // Strokes 3 and 6 share the bit 2, so the third cell must be 5.
        if ((first ^ second) != third)
            return false;
    }
    return true;
}

// One rule is enough, whichever it is. Shape and fill have no order, so for them only lines of one
// look or a Latin square count, not steps.
bool attributeFits(Attribute attribute, const Values &v)
{
    if (rowsAlike(v) || columnsAlike(v) || latinSquare(v))
        return true;
    switch (attribute) {
    case Attribute::Count:
    case Attribute::Size:
        return progression(v, 0);
    case Attribute::Hand:
    case Attribute::Dot:
        return progression(v, cycleOf(attribute));
    case Attribute::Lines:
        return strokesCombine(v, true) || strokesCombine(v, false);
    default:
        return false;
    }
}

enum class Direction { Rows, Columns, Both };

QString directionText(Direction d)
{
    switch (d) {
    case Direction::Rows:
        return QStringLiteral("along the rows");
    case Direction::Columns:
        return QStringLiteral("down the columns");
    default:
        return QStringLiteral("along the rows and down the columns");
    }
}

// Writes rules into the item it refers to, which must outlive it. Each rule method sets one
// attribute in all nine cells, so a second rule for the same attribute would wipe out the first.
class ItemBuilder
{
public:
    ItemBuilder(int number, MatrixItem &item) : m_dice(quint64(number) + 1), m_item(item)
    {
        // The looks that no rule changes.
        for (MatrixCell &cell : m_item.grid) {
            cell = MatrixCell{};
        }
        setAll(Attribute::Shape, m_dice.below(6));
        setAll(Attribute::Fill, m_dice.below(3));
        setAll(Attribute::Size, 1);
        setAll(Attribute::Count, 1);
    }

    Dice &dice() { return m_dice; }

    void setAll(Attribute attribute, int value)
    {
        for (MatrixCell &cell : m_item.grid)
            cell.set(attribute, value);
    }

    // Three different looks drawn from the attribute's range.
    std::array<int, 3> threeLooks(Attribute attribute)
    {
        std::array<int, 3> looks{};
        const int lowest = attributeLowest(attribute), highest = attributeHighest(attribute);
        for (int i = 0; i < 3; ++i) {
            // Draws again until the look is new, so the range needs at least three values or this
            // never ends. The search stops at i because the places from there on still hold the
            // initial zeros.
            int look;
            do
                look = m_dice.between(lowest, highest);
            while (std::find(looks.begin(), looks.begin() + i, look) != looks.begin() + i);
            looks[i] = look;
        }
        return looks;
    }

    // Rows (or columns) of one look each.
    void alike(Attribute attribute, Direction direction)
    {
        const auto looks = threeLooks(attribute);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m_item.grid[r * 3 + c].set(attribute, looks[direction == Direction::Rows ? r : c]);
        note(attribute, direction == Direction::Rows ? QStringLiteral("one look in each row")
                                                     : QStringLiteral("one look in each column"));
    }

    void latin(Attribute attribute)
    {
        const auto looks = threeLooks(attribute);
        // For looks A B C the second row is B C A, or C A B with the turn. The + 3 keeps the index
        // from going negative, as c - r can be -2.
        const bool turn = m_dice.chance(50);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                m_item.grid[r * 3 + c].set(attribute, looks[(turn ? c - r + 3 : c + r) % 3]);
        note(attribute, QStringLiteral("each of three looks once in every row and column"));
    }

    // A progression by one step, or on a circle by any step.
    void progress(Attribute attribute, Direction direction)
    {
        const int cycle = cycleOf(attribute);
        const int lowest = attributeLowest(attribute), highest = attributeHighest(attribute);
        auto step = [&] {
            // Up to half the circle either way: 1 to 4 for the pointer, 1 or 2 for the dot.
            if (cycle)
                return m_dice.between(1, cycle / 2) * (m_dice.chance(50) ? 1 : -1);
            return m_dice.chance(50) ? 1 : -1;
        };
        const int a = direction == Direction::Rows ? 0 : step();
        const int b = direction == Direction::Columns ? 0 : step();
        int first;
        if (cycle) {
            first = m_dice.below(cycle);
        } else {
            // The nine values must stay in range: first + 2a + 2b and every corner between.
            const int low = lowest - std::min(0, 2 * a) - std::min(0, 2 * b);
            // A count (1 to 4) that rises by 1 along the rows gives low = 1 and high = 4 - 2 = 2,
            // so the rows read 1 2 3 or 2 3 4.
            const int high = highest - std::max(0, 2 * a) - std::max(0, 2 * b);
            // Count and size have no room for steps in both directions at once: a count rising by
            // 1 each way gives high = 0, below low = 1. Direction::Both therefore works only for
            // the circles.
            if (low > high)
                throw std::logic_error("progression out of range");
            first = m_dice.between(low, high);
        }
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                int value = first + a * r + b * c;
                if (cycle)
                    value = ((value % cycle) + cycle) % cycle;
                m_item.grid[r * 3 + c].set(attribute, value);
            }
        }
        note(attribute, QStringLiteral("steps of %1 %2").arg(a ? a : b).arg(directionText(direction)));
    }

    // Each row's third cell holds the strokes of the first two that are not in both.
    void combineStrokes()
    {
        for (int r = 0; r < 3; ++r) {
            // Draws again until the two share a stroke but are not the same: equal sets would
            // leave the third cell without strokes, and sets with nothing in common would make the
            // rule look like plain adding.
            int first, second;
            do {
                first = m_dice.between(1, 15);
                second = m_dice.between(1, 15);
            } while (first == second || (first & second) == 0 || first == (first ^ second)
                     || second == (first ^ second));
            m_item.grid[r * 3].lines = first;
            m_item.grid[r * 3 + 1].lines = second;
            m_item.grid[r * 3 + 2].lines = first ^ second;
        }
        note(Attribute::Lines, QStringLiteral("third cell: the strokes of the first two that are not in both"));
    }

    void countAlongRows()
    {
        for (int i = 0; i < 9; ++i)
            m_item.grid[i].count = i % 3 + 1;
        note(Attribute::Count, QStringLiteral("one, two, three along the rows"));
    }

    QList<Attribute> changing;

private:
    void note(Attribute attribute, const QString &rule)
    {
        changing << attribute;
        m_item.rules << attributeName(attribute) + QStringLiteral(": ") + rule;
    }

    Dice m_dice;
    MatrixItem &m_item;
};

Direction across(Direction d) { return d == Direction::Rows ? Direction::Columns : Direction::Rows; }

void planRules(int number, ItemBuilder &b)
{
    Dice &dice = b.dice();
    const Direction d = dice.chance(50) ? Direction::Rows : Direction::Columns;
    if (number == 0) {
        // The demonstration: one, two, three shapes along each row.
        b.setAll(Attribute::Shape, 0);
        b.setAll(Attribute::Fill, 2);
        b.countAlongRows();
        return;
    }
    const Attribute ordered = dice.chance(50) ? Attribute::Count : Attribute::Size;
    if (number <= 10) {
        if (number % 4 == 3)
            b.progress(Attribute::Dot, d);
        else
            b.progress(ordered, d);
        return;
    }
    const Attribute look = dice.chance(60) ? Attribute::Shape : Attribute::Fill;
    if (number <= 25) {
        b.alike(look, d);
        if (number % 5 == 0)
            b.progress(Attribute::Dot, across(d));
        else
            b.progress(ordered, across(d));
        return;
    }
    if (number <= 40) {
        b.alike(look, d);
        b.progress(ordered, across(d));
        if (number % 2 == 0) {
            const Direction hand = dice.chance(40) ? Direction::Both : (dice.chance(50) ? d : across(d));
            b.progress(Attribute::Hand, hand);
        } else {
            // Takes whichever of shape and fill the alike rule has not set, since a second rule on
            // the same one would overwrite the first.
            b.latin(look == Attribute::Shape ? Attribute::Fill : Attribute::Shape);
        }
        return;
    }
    // Items 41 to 56. Each call draws its own turn: with equal turns shape and fill stay paired,
    // with opposite ones all nine pairs of them occur. Item 48 ends with three rules, 49 and 50
    // with four, 51 with five.
    b.latin(Attribute::Shape);
    b.latin(Attribute::Fill);
    if (number % 2 == 0) {
        b.combineStrokes();
        if (number >= 50)
            b.latin(ordered);
    } else {
        b.progress(Attribute::Hand, Direction::Both);
        b.latin(ordered);
        if (number >= 50)
            b.progress(Attribute::Dot, dice.chance(50) ? Direction::Rows : Direction::Columns);
    }
}

} // namespace

QString attributeName(Attribute attribute)
{
    static const char *const names[kAttributeCount] = {"shape", "number", "size", "shading", "pointer", "dot", "strokes"};
    return QString::fromLatin1(names[int(attribute)]);
}

int MatrixCell::get(Attribute attribute) const
{
    switch (attribute) {
    case Attribute::Shape:
        return shape;
    case Attribute::Count:
        return count;
    case Attribute::Size:
        return size;
    case Attribute::Fill:
        return fill;
    case Attribute::Hand:
        return hand;
    case Attribute::Dot:
        return dot;
    case Attribute::Lines:
        return lines;
    }
    return 0;
}

void MatrixCell::set(Attribute attribute, int value)
{
    switch (attribute) {
    case Attribute::Shape:
        shape = value;
        break;
    case Attribute::Count:
        count = value;
        break;
    case Attribute::Size:
        size = value;
        break;
    case Attribute::Fill:
        fill = value;
        break;
    case Attribute::Hand:
        hand = value;
        break;
    case Attribute::Dot:
        dot = value;
        break;
    case Attribute::Lines:
        lines = value;
        break;
    }
}

int attributeLowest(Attribute attribute)
{
    return attribute == Attribute::Count || attribute == Attribute::Lines ? 1 : 0;
}

int attributeHighest(Attribute attribute)
{
    switch (attribute) {
    case Attribute::Shape:
        return 5;
    case Attribute::Count:
        return 4;
    case Attribute::Size:
        return 2;
    case Attribute::Fill:
        return 3;
    case Attribute::Hand:
        return 7;
    case Attribute::Dot:
        return 3;
    case Attribute::Lines:
        return 15;
    }
    return 0;
}

bool completesMatrix(const MatrixGrid &grid, const MatrixCell &candidate)
{
    MatrixGrid full = grid;
    // Whatever stood in the corner is ignored, so the grid may still hold the right answer there.
    full[8] = candidate;
    for (Attribute attribute : kAll)
        if (!attributeFits(attribute, valuesOf(full, attribute)))
            return false;
    return true;
}

// rightPlace never reaches the dice: the same number with another place gives the same six
// pictures, only placed differently. Throws on arguments out of range, and when the finished grid
// fails its own test or too few wrong answers turn up.
MatrixItem makeMatrixItem(int number, int rightPlace)
{
    if (number < 0 || number > 56 || rightPlace < 1 || rightPlace > 6)
        throw std::invalid_argument("matrix item or answer place out of range");
    MatrixItem item;
    item.number = number;
    item.rightPlace = rightPlace;
    ItemBuilder builder(number, item);
    planRules(number, builder);
    Dice &dice = builder.dice();
    const MatrixCell right = item.grid[8];
    if (!completesMatrix(item.grid, right))
        throw std::logic_error("a matrix item's own answer breaks its rule");

    // Wrong answers: the right one with one look changed (two from item 26 on), mostly a look that
    // the rules change, and never a cell that would also complete the matrix.
    QList<Attribute> plain{Attribute::Shape, Attribute::Count, Attribute::Size, Attribute::Fill};
    // Pointer, dot and strokes join the list only when a rule uses them, so no wrong answer shows
    // one that the whole matrix lacks.
    for (Attribute a : builder.changing)
        if (!plain.contains(a))
            plain << a;
    QList<MatrixCell> wrong;
    for (int attempt = 0; wrong.size() < 5; ++attempt) {
        if (attempt > 5000)
            throw std::logic_error("no wrong answers found for a matrix item");
        MatrixCell candidate = right;
        const int changes = number >= 26 && dice.chance(50) ? 2 : 1;
        for (int k = 0; k < changes; ++k) {
            const QList<Attribute> &from = builder.changing.isEmpty() || dice.chance(25) ? plain : builder.changing;
            const Attribute a = from.at(dice.below(int(from.size())));
            // May hit the value already there, or the same look twice, so a candidate can differ
            // less than planned or not at all; the test below drops that last case.
            candidate.set(a, dice.between(attributeLowest(a), attributeHighest(a)));
        }
        if (candidate == right || wrong.contains(candidate) || completesMatrix(item.grid, candidate))
            continue;
        wrong << candidate;
    }
    // With rightPlace 3, wrong answers 0 and 1 fill places 1 and 2, and 2 to 4 fill places 4 to 6.
    for (int place = 1, next = 0; place <= 6; ++place)
        item.answers[place - 1] = place == rightPlace ? right : wrong.at(next++);
    return item;
}

} // namespace kivo::content
