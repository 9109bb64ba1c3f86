/*
 * Keeps one process-wide PictureStore behind free accessors, one accessor generated per picture
 * row of the resource table. The store is released through a Qt post routine when the application
 * object is destroyed.
 */
#include "shell/qt/Pictures.h"

#include <QCoreApplication>

#include "shell/qt/PictureStore.h"
#include "shell/qt/ResourceFolder.h"

namespace Pictures {

namespace {
std::unique_ptr<PictureStore>& current()
{
    static std::unique_ptr<PictureStore> store;
    return store;
}

// Pictures must not outlive the application object.
void forget() { current().reset(); }
} // namespace

PictureStore& store()
{
    auto& s = current();
    if (!s) {
        s = std::make_unique<PictureStore>(resourcesFolder());
        // Registered for each store made here, and replaceStore registers again for each non-null
        // replacement. forget may then run more than once; it only resets the pointer.
        qAddPostRoutine(forget);
    }
    return *s;
}

std::unique_ptr<PictureStore> replaceStore(std::unique_ptr<PictureStore> replacement)
{
    // The old store goes back to the caller and so survives the replacement.
    auto old = std::move(current());
    current() = std::move(replacement);
    if (current())
        qAddPostRoutine(forget);
    return old;
}

const QPixmap* picture(Resources::PictureId id) { return store().picture(id); }

const QPixmap* named(std::string_view item)
{
    const auto id = Resources::findPicture(item);
    // An unknown name returns null without making the store.
    return id ? store().picture(*id) : nullptr;
}

// Each picture row becomes an accessor named after its item; sound rows expand to nothing.
#define KAVREN_PICTURE(item, file, kind, mask) \
    const QPixmap* item() { return store().picture(Resources::PictureId::item); }
#define KAVREN_SOUND(item, file)
#include "shell/resources_table.def"
#undef KAVREN_PICTURE
#undef KAVREN_SOUND

Drawing::PictureLookup lookup()
{
    return [](const std::string& name) { return named(name); };
}

} // namespace Pictures
