/*
 * Compares the shop index of each car and obstacle kind with the number of templates in each skin
 * of the matching tab. Every pair that falls short adds one ContentError, so a single kind can
 * appear once per skin. The errors are returned, cars before obstacles, and an empty list means
 * that no pair fell short.
 */
#include "content/skin_check.h"

#include <string>

#include "game/level/level_loader.h"
#include "game/level/skin_templates.h"

namespace Kestrel::Content {

namespace {

// The kinds of one list against the table size of every skin of their tab.
template <class Kind, class Table>
void checkKinds(const std::vector<Kind>& kinds, const char* list, const char* what,
                const char* placed, const std::vector<const gridlock::Template*>& skins,
                int (*tableSize)(const Table&), std::vector<ContentError>& errors) {
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        for (const gridlock::Template* skin : skins) {
            // A skin that carries no table of this type counts as having zero templates, so it is
            // reported rather than skipped.
            const Table* table = skin->data<Table>();
            const int size = table ? tableSize(*table) : 0;
            // The index is zero-based: with 4 templates, indices 0 to 3 pass and 4 is reported.
            if (kinds[i].shopIndex < size) continue;
            errors.push_back({LevelLoader::kDatabaseFile,
                              std::string(list) + "[" + std::to_string(i) + "].shopIndex",
                              std::string(what) + " kind \"" + kinds[i].name +
                                  "\" has shop index " + std::to_string(kinds[i].shopIndex) +
                                  ", but the skin \"" + skin->name() + "\" has " +
                                  std::to_string(size) + " templates: its " + std::string(placed) +
                                  " would be left off the board"});
        }
    }
}

int carTemplates(const CarProductBehavior& t) {
    return static_cast<int>(t.movableTemplates.size());
}
int obstacleTemplates(const EnvironmentProductBehavior& t) {
    return static_cast<int>(t.obstacleTemplates.size());
}

}  // namespace

std::vector<ContentError> CheckSkinTemplates(const LevelDatabase& database) {
    // The temporary skins live until the inner call has returned, which is as long as the check
    // needs them.
    return CheckSkinTemplates(database, StoreTemplates(database));
}

std::vector<ContentError> CheckSkinTemplates(const LevelDatabase& database,
                                             const StoreTemplates& skins) {
    std::vector<ContentError> errors;
    checkKinds(database.movableObjects, "movableObjects", "the car", "cars", skins.CarSkins(),
               &carTemplates, errors);
    checkKinds(database.obstacles, "obstacles", "the obstacle", "obstacles",
               skins.EnvironmentSkins(), &obstacleTemplates, errors);
    return errors;
}

}  // namespace Kestrel::Content
