// A session manager for tests, on libSM: it prints SESSION_MANAGER, then each
// client's registration, properties, save results and end, one line each, and
// takes "save" (a shutdown save of every client) and "die" on standard input.

#include <X11/SM/SMlib.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <list>
#include <poll.h>
#include <string>
#include <vector>

namespace {

// One record lasts from newClient to endClient and ties the libSM connection to the ICE connection
// that carries it, because the two are closed by separate calls.
struct Client
{
    SmsConn connection = nullptr;
    IceConn ice = nullptr;
    // Null until registerClient sets it. From then on the record owns the string, and endClient
    // frees it.
    char* id = nullptr;
};

// A list keeps the references that clientOf hands out valid while other clients come and go.
std::list<Client> clients;
// Every ICE connection, also those that are no client yet.
std::vector<IceConn> connections;
// The connection being read, whose protocol set-up makes a new client.
IceConn reading = nullptr;

// The connection must have a record, which holds between newClient and endClient: the search
// result is dereferenced without a check for the end of the list.
Client& clientOf(SmsConn connection)
{
    return *std::find_if(clients.begin(), clients.end(), [connection](const Client& client) {
        return client.connection == connection;
    });
}

// A client that has connected but not yet registered has no id, so its output lines show "-".
const char* idOf(SmsConn connection)
{
    const char* id = clientOf(connection).id;
    return id ? id : "-";
}

// Takes the connection out of the polled set before closing it, so that the main loop does not ask
// a closed connection for its descriptor.
void forget(IceConn ice)
{
    std::erase(connections, ice);
    IceCloseConnection(ice);
}

// The id is printed and freed while the record can still be found, and SmsCleanUp comes last
// because the connection is the search key until then. The ICE connection stays open: the caller
// has to hand it to forget afterwards.
void endClient(SmsConn connection)
{
    std::printf("closed %s\n", idOf(connection));
    std::free(clientOf(connection).id);
    clients.remove_if(
        [connection](const Client& client) { return client.connection == connection; });
    SmsCleanUp(connection);
}

// The record takes over whichever string is used, the client's previous id or the generated one,
// so neither is freed here.
Status registerClient(SmsConn connection, SmPointer, char* previousId)
{
    // Any previous id is taken as valid: the restored client keeps it.
    char* id = previousId ? previousId : SmsGenerateClientID(connection);
    clientOf(connection).id = id;
    std::printf("register %s %s\n", id, previousId ? "restored" : "new");
    return SmsRegisterClientReply(connection, id);
}

// Permission to talk to the user is given at once, without queueing clients behind one another.
void interactRequest(SmsConn connection, SmPointer, int)
{
    SmsInteract(connection);
}

void interactDone(SmsConn, SmPointer, Bool)
{
}

// A client's own request for a save is sent back to that client alone; the last flag, which asks
// for a save of all clients, is ignored.
void saveYourselfRequest(SmsConn connection, SmPointer, int saveType, Bool shutdown,
                         int interactStyle, Bool fast, Bool)
{
    SmsSaveYourself(connection, saveType, shutdown, interactStyle, fast);
}

// Phase 2 begins as soon as it is asked for, without waiting for the other clients to finish phase
// 1.
void saveYourselfPhase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

// Each client is told that the save is complete as soon as it reports its own result, whatever the
// others are still doing. A failed save prints 0 and is completed in the same way.
void saveYourselfDone(SmsConn connection, SmPointer, Bool success)
{
    std::printf("saved %s %d\n", idOf(connection), success ? 1 : 0);
    SmsSaveComplete(connection);
}

// The ICE connection is fetched first, because endClient removes the record that holds it. The
// session protocol is then cleaned up before the connection beneath it is closed.
void closeConnection(SmsConn connection, SmPointer, int count, char** reasons)
{
    IceConn ice = clientOf(connection).ice;
    SmFreeReasons(count, reasons);
    endClient(connection);
    forget(ice);
}

// One line: the name, then each value after a tab; a CARD8 as a number.
void setProperties(SmsConn connection, SmPointer, int count, SmProp** properties)
{
    // The callback owns the properties: each is freed once it is printed, and the array after the
    // loop. The name is printed from the property, so freeing it has to come last.
    for (int index = 0; index < count; ++index) {
        const SmProp* property = properties[index];
        std::printf("property %s %s", idOf(connection), property->name);
        for (int value = 0; value < property->num_vals; ++value) {
            // Values carry a length and need not end in a null byte, which is why text is printed
            // with a precision. An empty CARD8 value prints as 0 instead of being read.
            const SmPropValue& item = property->vals[value];
            if (std::strcmp(property->type, SmCARD8) == 0)
                std::printf("\t%d", item.length > 0 ? *static_cast<unsigned char*>(item.value) : 0);
            else
                std::printf("\t%.*s", item.length, static_cast<const char*>(item.value));
        }
        std::printf("\n");
        SmFreeProperty(properties[index]);
    }
    std::free(properties);
}

// Properties are not stored, so there is nothing to delete, but the names and their array belong
// to the callback and must be freed.
void deleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int index = 0; index < count; ++index)
        std::free(names[index]);
    std::free(names);
}

// Answers with an empty list, since setProperties prints what it gets and keeps none of it.
void getProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

// Runs inside IceProcessMessages when a peer sets up the session protocol, so the global reading
// names the ICE connection it came through. The record must exist before any other callback runs,
// because they look it up with clientOf.
Status newClient(SmsConn connection, SmPointer, unsigned long* mask, SmsCallbacks* callbacks,
                 char**)
{
    clients.push_back({connection, reading, nullptr});
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    // Each callback set here needs its bit in the mask above; libSM takes over only the fields
    // that the mask names.
    callbacks->register_client.callback = registerClient;
    callbacks->interact_request.callback = interactRequest;
    callbacks->interact_done.callback = interactDone;
    callbacks->save_yourself_request.callback = saveYourselfRequest;
    callbacks->save_yourself_phase2_request.callback = saveYourselfPhase2Request;
    callbacks->save_yourself_done.callback = saveYourselfDone;
    callbacks->close_connection.callback = closeConnection;
    callbacks->set_properties.callback = setProperties;
    callbacks->delete_properties.callback = deleteProperties;
    callbacks->get_properties.callback = getProperties;
    return 1;
}

// Every local client may connect, without authentication.
Bool acceptHost(char*)
{
    return True;
}

// Clients without an id have not registered yet and are passed over. A line other than the two
// commands does nothing.
void command(const std::string& line)
{
    for (const Client& client : clients) {
        if (!client.id)
            continue;
        if (line == "save")
            SmsSaveYourself(client.connection, SmSaveBoth, True, SmInteractStyleNone, False);
        else if (line == "die")
            SmsDie(client.connection);
    }
}

} // namespace

int main()
{
    char error[256] = "";
    // Line buffering lets a test that reads through a pipe see each line as soon as it is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (!SmsInitialize("orbiphon-test", "1.0", newClient, nullptr, acceptHost, sizeof error,
                       error)) {
        std::fprintf(stderr, "SmsInitialize: %s\n", error);
        return 1;
    }
    int count = 0;
    IceListenObj* all = nullptr;
    if (!IceListenForConnections(&count, &all, sizeof error, error)) {
        std::fprintf(stderr, "IceListenForConnections: %s\n", error);
        return 1;
    }
    // Local sockets only: the TCP ones are never served.
    std::vector<IceListenObj> listeners;
    for (int index = 0; index < count; ++index) {
        char* name = IceGetListenConnectionString(all[index]);
        // The part before the slash names the transport, so "local/host:path" and "unix/host:path"
        // are kept and "tcp/host:port" is dropped.
        if (std::strncmp(name, "local/", 6) == 0 || std::strncmp(name, "unix/", 5) == 0) {
            IceSetHostBasedAuthProc(all[index], acceptHost);
            listeners.push_back(all[index]);
        }
        std::free(name);
    }
    // Joins the addresses of the kept sockets into one comma-separated string, the form in which
    // clients expect SESSION_MANAGER.
    char* address = IceComposeNetworkIdList(int(listeners.size()), listeners.data());
    std::printf("listening %s\n", address);
    std::free(address);

    std::string line;
    for (;;) {
        // The order of entries matters, as the results are found by position: standard input, the
        // listeners, then the open connections. With two listeners, the first connection is at
        // index 3.
        std::vector<pollfd> watched{{0, POLLIN, 0}};
        for (IceListenObj listener : listeners)
            watched.push_back({IceGetListenConnectionNumber(listener), POLLIN, 0});
        // Accepting and forgetting change connections during a round, so the round works on this
        // copy, which keeps matching the entries in watched. A connection accepted now is polled
        // from the next round on.
        const std::vector<IceConn> open = connections;
        for (IceConn connection : open)
            watched.push_back({IceConnectionNumber(connection), POLLIN, 0});
        if (poll(watched.data(), watched.size(), -1) < 0)
            return 1;
        // Any event counts, also a hang-up, so that a closed standard input reaches getline, fails
        // there and ends the program with 0.
        if (watched[0].revents) {
            if (!std::getline(std::cin, line))
                return 0;
            command(line);
        }
        for (size_t index = 0; index < listeners.size(); ++index) {
            IceAcceptStatus status;
            if (watched[1 + index].revents)
                if (IceConn connection = IceAcceptConnection(listeners[index], &status))
                    connections.push_back(connection);
        }
        for (size_t index = 0; index < open.size(); ++index) {
            if (!watched[1 + listeners.size() + index].revents)
                continue;
            // Must be set before the messages are processed, because newClient takes its ICE
            // connection from it.
            reading = open[index];
            if (IceProcessMessages(reading, nullptr, nullptr) != IceProcessMessagesIOError)
                continue;
            // Reached when the peer is gone without an orderly close, which would have gone
            // through closeConnection. The loop runs over a copy because endClient removes entries
            // from clients.
            for (const Client& client : std::vector<Client>(clients.begin(), clients.end()))
                if (client.ice == reading)
                    endClient(client.connection);
            forget(reading);
        }
    }
}
