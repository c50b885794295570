#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Model/Services/ShelfModel.h"
#include "Model/Shell/AppModel.h"
#include "Model/Shell/Prefs.h"
#include "ShelfTestSupport.h"
#include "fakes/FakeDefaultsStore.h"
#include "fakes/FakeHubPorts.h"
#include "fakes/FakeMainQueue.h"

using namespace vanto;
using namespace std::chrono;

// The hub owns the shelf and starts it with the expiry setting; the file is the user's default one
// (inside this test's throwaway data folder).
TEST(ShelfAppModel, StartLoadsTheShelfWithTheExpirySetting) {
    test::FakeMainQueue queue;
    test::FakeDefaultsStore store(nlohmann::json{{"shelfExpiryDays", 1}});
    Prefs prefs(store, [] { return Prefs::ToolsOnMachine{}; });
    test::FakeHubPorts fakes;
    AppModel model(queue, prefs, fakes.ports());
    ASSERT_EQ(model.shelf->storage().fileURL(), ShelfStorage::defaultURL());
    ShelfStorage(ShelfStorage::defaultURL(), 60)
        .save({ShelfItem(Uuid::random(), ShelfItem::Text{"today"}, queue.now() - hours(1)),
               ShelfItem(Uuid::random(), ShelfItem::Text{"last week"}, queue.now() - hours(24 * 7))});
    EXPECT_TRUE(model.shelf->items().empty()); // nothing is read before the start

    model.start();
    EXPECT_THAT(test::contents(model.shelf->items()), testing::ElementsAre("today"));
    EXPECT_EQ(ShelfStorage(ShelfStorage::defaultURL(), 60).load(), model.shelf->items());
    EXPECT_FALSE(model.shelf->paste()); // an empty clipboard: nothing to paste
}
