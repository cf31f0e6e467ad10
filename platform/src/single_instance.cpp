#include "platform/single_instance.h"

#include <cerrno>
#include <cstring>
#include <functional>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "instance_raise.h"
#include "platform/folders.h"

namespace norv::platform {

namespace {

// The claim is a listening socket in the abstract namespace: it needs no file,
// and the system drops it when its process ends, however that happens. Copies
// that keep their data in different folders do not meet, so a run with a
// folder of its own (a test) never finds the player's game.
sockaddr_un claim_address(const std::string& window_class, const std::string& title, socklen_t& length)
{
    std::string name = "norv-instance/" + std::to_string(::getuid()) + "/" + window_class + "/" + title + "/" +
                       special_folder(SpecialFolder::app_data);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The first byte stays 0 (abstract); a name too long for the address is
    // replaced by its hash, which is the same in every process of the user.
    if (name.size() > sizeof(address.sun_path) - 1)
        name = "norv-instance/" + std::to_string(::getuid()) + "/" + std::to_string(std::hash<std::string>()(name));
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return address;
}

int new_socket()
{
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

} // namespace

// Holds the name and turns every connection to it into a raise request.
class InstanceClaim::Listener {
public:
    explicit Listener(int socket) : socket_(socket), thread_([this] { accept_requests(); }) {}

    ~Listener()
    {
        // Wakes the blocked accept, which then fails and ends the thread.
        ::shutdown(socket_, SHUT_RDWR);
        thread_.join();
        ::close(socket_);
    }

private:
    void accept_requests()
    {
        for (;;) {
            const int connection = ::accept4(socket_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) {
                if (errno == EINTR || errno == ECONNABORTED)
                    continue;
                return;
            }
            ::close(connection);
            post_raise_request();
        }
    }

    const int socket_;
    std::thread thread_;
};

InstanceClaim::InstanceClaim(const std::string& window_class, const std::string& title)
{
    socklen_t length = 0;
    const sockaddr_un address = claim_address(window_class, title, length);
    const auto* name = reinterpret_cast<const sockaddr*>(&address);
    // Two tries: a holder may end between our failed bind and our connect.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int holder = new_socket();
        if (holder < 0)
            return;
        if (::bind(holder, name, length) == 0 && ::listen(holder, 4) == 0) {
            listener_ = std::make_unique<Listener>(holder);
            return;
        }
        ::close(holder);
        const int request = new_socket();
        if (request < 0)
            return;
        const bool connected = ::connect(request, name, length) == 0;
        ::close(request);
        if (connected) {
            other_found_ = true;
            return;
        }
    }
}

InstanceClaim::~InstanceClaim() = default;

} // namespace norv::platform
