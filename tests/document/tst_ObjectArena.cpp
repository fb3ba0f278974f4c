// The memory of a rubric load's small objects: objects carved from it outlive it, each is destroyed
// once, and its blocks go with the last object in them (the sanitizer build checks nothing is left).
#include "document/ObjectArena.h"

#include <QtTest>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

using namespace vy;

namespace {

// Counts the live objects of a test; every object carries a value to check after the arena is gone.
struct Counted {
    explicit Counted(int* live, int value) : live(live), value(value) { ++*live; }
    ~Counted() { --*live; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    int* live;
    int value;
    char payload[40] = {};
};

// An object far larger than the arena's first block.
struct Large {
    char bytes[200 * 1024];
};

} // namespace

class tst_ObjectArena : public QObject {
    Q_OBJECT

private slots:
    // Objects of several blocks' worth, freed in three orders after the arena went.
    void objectsOutliveTheArena_data() {
        QTest::addColumn<int>("order");
        QTest::newRow("first made, first freed") << 0;
        QTest::newRow("last made, first freed") << 1;
        QTest::newRow("every other first") << 2;
    }
    void objectsOutliveTheArena() {
        QFETCH(int, order);
        int live = 0;
        std::vector<std::shared_ptr<Counted>> objects;
        {
            ObjectArena arena;
            for (int i = 0; i < 5000; ++i)
                objects.push_back(std::allocate_shared<Counted>(ArenaAllocator<Counted>(arena), &live, i));
        }
        QCOMPARE(live, 5000);
        for (int i = 0; i < 5000; ++i)
            QCOMPARE(objects[std::size_t(i)]->value, i);
        if (order == 1)
            std::reverse(objects.begin(), objects.end());
        if (order == 2) {
            for (std::size_t i = 0; i < objects.size(); i += 2)
                objects[i].reset();
            QCOMPARE(live, 2500);
        }
        objects.clear();
        QCOMPARE(live, 0);
    }

    // An object freed while the arena still hands out pieces, and arrays of objects, and a piece larger
    // than a block.
    void mixedSizesAndEarlyFrees() {
        int live = 0;
        std::shared_ptr<Counted> early;
        std::shared_ptr<int[]> array;
        std::shared_ptr<Large> large;
        {
            ObjectArena arena;
            early = std::allocate_shared<Counted>(ArenaAllocator<Counted>(arena), &live, 1);
            std::allocate_shared<Counted>(ArenaAllocator<Counted>(arena), &live, 2).reset();
            QCOMPARE(live, 1);
            large = std::allocate_shared<Large>(ArenaAllocator<Large>(arena));
            large->bytes[sizeof(Large::bytes) - 1] = 'z';
            array = std::allocate_shared<int[]>(ArenaAllocator<int>(arena), 1000, 7);
            early.reset();
            QCOMPARE(live, 0);
        }
        QCOMPARE(large->bytes[sizeof(Large::bytes) - 1], 'z');
        QCOMPARE(array[999], 7);
        large.reset();
    }

    void overAlignedPiecesAreRefused() {
        ObjectArena arena;
        QVERIFY_THROWS_EXCEPTION(std::bad_alloc, arena.allocate(64, 64));
    }
};

QTEST_GUILESS_MAIN(tst_ObjectArena)
#include "tst_ObjectArena.moc"
