#include "CanberraSound.h"

#include <dlfcn.h>

#include <mutex>

namespace maruclock {

namespace {

// The few parts of libcanberra's stable C interface (canberra.h, ABI version 0)
// that the bell uses, declared here so that neither its header nor its library is
// needed to build.
struct ca_context;
constexpr int kSuccess = 0; // CA_SUCCESS
constexpr const char* kPropApplicationName = "application.name";
constexpr const char* kPropApplicationId = "application.id";
constexpr const char* kPropEventId = "event.id";
constexpr const char* kPropEventDescription = "event.description";
constexpr const char* kPropCacheControl = "canberra.cache-control";

constexpr const char* kLibrary = "libcanberra.so.0";
constexpr const char* kApplication = "maruclock";
constexpr const char* kEventId = "bell";
constexpr const char* kEventDescription = "Bell";
// Values of canberra.cache-control: kept by the server until it ends, or sent anew.
constexpr const char* kCachedOnServer = "permanent";
constexpr const char* kStreamed = "never";

struct Canberra {
    int (*create)(ca_context**) = nullptr;
    int (*destroy)(ca_context*) = nullptr;
    int (*open)(ca_context*) = nullptr;
    // Both take property name and value pairs, ended by a null pointer.
    int (*changeProps)(ca_context*, ...) = nullptr;
    int (*play)(ca_context*, unsigned int, ...) = nullptr;

    bool loaded() const { return create && destroy && open && changeProps && play; }
};

template <typename Function>
void resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
}

// Loaded once and kept for the rest of the run: the sound server's threads that it
// starts may outlive any one context.
const Canberra& canberra()
{
    static Canberra functions;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return;
        resolve(library, "ca_context_create", functions.create);
        resolve(library, "ca_context_destroy", functions.destroy);
        resolve(library, "ca_context_open", functions.open);
        resolve(library, "ca_context_change_props", functions.changeProps);
        resolve(library, "ca_context_play", functions.play);
    });
    return functions;
}

} // namespace

CanberraSound::~CanberraSound()
{
    close();
}

bool CanberraSound::open()
{
    close();
    const Canberra& ca = canberra();
    if (!ca.loaded())
        return false;
    ca_context* created = nullptr;
    if (ca.create(&created) != kSuccess || created == nullptr)
        return false;
    if (ca.changeProps(created, kPropApplicationName, kApplication, kPropApplicationId, kApplication,
            static_cast<const char*>(nullptr))
            != kSuccess
        || ca.open(created) != kSuccess) {
        ca.destroy(created);
        return false;
    }
    m_Context = created;
    return true;
}

bool CanberraSound::play()
{
    if (m_Context == nullptr)
        return false;
    const auto playBell = [this](const char* cacheControl) {
        return canberra().play(static_cast<ca_context*>(m_Context), 0, kPropEventId, kEventId, kPropEventDescription,
                   kEventDescription, kPropCacheControl, cacheControl, static_cast<const char*>(nullptr))
            == kSuccess;
    };
    // From the server's sample cache, uploaded by the first bell: a bell then costs
    // one request, where a streamed one decodes the file and feeds the server in
    // many (the alarm beeps twice a second). A server without a sample cache is
    // sent the sound as a stream.
    return playBell(kCachedOnServer) || playBell(kStreamed);
}

void CanberraSound::close()
{
    if (m_Context == nullptr)
        return;
    canberra().destroy(static_cast<ca_context*>(m_Context));
    m_Context = nullptr;
}

} // namespace maruclock
