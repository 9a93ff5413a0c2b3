// Opens are told by inotify.
#include <sys/inotify.h>
#include <unistd.h>

#include "aide/ouvertures.hpp"

namespace tolvex::test {

namespace {

class CompteurInotify : public CompteurOuvertures {
public:
    CompteurInotify(int fd, std::string nom) : fd_(fd), nom_(std::move(nom)) {}
    ~CompteurInotify() override { ::close(fd_); }

    // The kernel queues each event during the open itself: everything the
    // caller did before this call is there. The closes are watched too, since
    // two identical events in a row would be merged into one.
    int prendre() override {
        int n = 0;
        alignas(inotify_event) char tampon[65536];
        for (;;) {
            const ssize_t lu = ::read(fd_, tampon, sizeof tampon);
            if (lu <= 0) return n;
            for (ssize_t i = 0; i < lu;) {
                const auto* e = reinterpret_cast<const inotify_event*>(tampon + i);
                if ((e->mask & IN_OPEN) && e->len > 0 && nom_ == e->name) ++n;
                i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int fd_;
    std::string nom_;
};

}  // namespace

std::unique_ptr<CompteurOuvertures> compter_ouvertures(const std::filesystem::path& dossier, const std::string& nom) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) return nullptr;
    if (::inotify_add_watch(fd, dossier.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<CompteurInotify>(fd, nom);
}

}  // namespace tolvex::test
