// A session manager for the window tests, on the X session management
// protocol (libSM over libICE): it takes one client at a time and asks it
// to save when told to.
//
// Prints its address for SESSION_MANAGER as its first line (local
// connections only), then one line per event: "registered", "saved 1" or
// "saved 0" (the client's SaveYourselfDone and its success), "closed".
// Reads commands, one a line, on standard input:
//   checkpoint  SaveYourself, save type both, no shutdown, no interaction
//   logout      the same with shutdown (the first step of logging out)
// Ends at the end of its input. Clients are let in without authentication:
// it lives for one test run.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

SmsConn client_sms = nullptr;
IceConn client_ice = nullptr;
bool registered = false;

void say(const char* line) {
  printf("%s\n", line);
  fflush(stdout);
}

Status on_register(SmsConn sms, SmPointer data, char* previous_id) {
  (void)data;
  free(previous_id);
  char* id = SmsGenerateClientID(sms);
  if (id == nullptr) return 0;
  SmsRegisterClientReply(sms, id);
  free(id);
  registered = true;
  say("registered");
  return 1;
}

void on_interact_request(SmsConn sms, SmPointer data, int dialog_type) {
  (void)data;
  (void)dialog_type;
  SmsInteract(sms);
}

void on_interact_done(SmsConn sms, SmPointer data, Bool cancel) {
  (void)sms;
  (void)data;
  (void)cancel;
}

void on_save_request(SmsConn sms, SmPointer data, int type, Bool shutdown, int style, Bool fast,
                     Bool global) {
  (void)data;
  (void)global;
  SmsSaveYourself(sms, type, shutdown, style, fast);
}

void on_phase2_request(SmsConn sms, SmPointer data) {
  (void)data;
  SmsSaveYourselfPhase2(sms);
}

void on_save_done(SmsConn sms, SmPointer data, Bool success) {
  (void)sms;
  (void)data;
  say(success ? "saved 1" : "saved 0");
}

void on_close(SmsConn sms, SmPointer data, int count, char** reasons) {
  (void)data;
  SmFreeReasons(count, reasons);
  IceConn ice = SmsGetIceConnection(sms);
  SmsCleanUp(sms);
  IceSetShutdownNegotiation(ice, False);
  IceCloseConnection(ice);
  client_sms = nullptr;
  client_ice = nullptr;
  registered = false;
  say("closed");
}

void on_set_properties(SmsConn sms, SmPointer data, int count, SmProp** props) {
  (void)sms;
  (void)data;
  for (int i = 0; i < count; ++i) SmFreeProperty(props[i]);
  free(props);
}

void on_delete_properties(SmsConn sms, SmPointer data, int count, char** names) {
  (void)sms;
  (void)data;
  for (int i = 0; i < count; ++i) free(names[i]);
  free(names);
}

void on_get_properties(SmsConn sms, SmPointer data) {
  (void)data;
  SmsReturnProperties(sms, 0, nullptr);
}

Status on_new_client(SmsConn sms, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks,
                     char** failure) {
  (void)data;
  if (client_sms != nullptr) {
    const char reason[] = "one client at a time";
    *failure = static_cast<char*>(std::malloc(sizeof reason));
    if (*failure != nullptr) memcpy(*failure, reason, sizeof reason);
    return 0;
  }
  client_sms = sms;
  memset(callbacks, 0, sizeof *callbacks);
  callbacks->register_client.callback = on_register;
  callbacks->interact_request.callback = on_interact_request;
  callbacks->interact_done.callback = on_interact_done;
  callbacks->save_yourself_request.callback = on_save_request;
  callbacks->save_yourself_phase2_request.callback = on_phase2_request;
  callbacks->save_yourself_done.callback = on_save_done;
  callbacks->close_connection.callback = on_close;
  callbacks->set_properties.callback = on_set_properties;
  callbacks->delete_properties.callback = on_delete_properties;
  callbacks->get_properties.callback = on_get_properties;
  *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
          SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
          SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
          SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
  return 1;
}

// A client that goes away is a closed connection, not the end of the
// manager (libICE's default handler exits).
void on_io_error(IceConn ice) { (void)ice; }

Bool let_in(char* host) {
  (void)host;
  return True;
}

}  // namespace

int main() {
  char error[256] = "";
  IceSetIOErrorHandler(on_io_error);
  if (!SmsInitialize("vellumbrix-tests", "1", on_new_client, nullptr, let_in, sizeof error,
                     error)) {
    fprintf(stderr, "session manager: %s\n", error);
    return 1;
  }
  int count = 0;
  IceListenObj* listeners = nullptr;
  if (!IceListenForConnections(&count, &listeners, sizeof error, error) || count == 0) {
    fprintf(stderr, "session manager: no listening socket: %s\n", error);
    return 1;
  }
  // The local transport only: the network ids are "local/...", "tcp/...".
  int local = -1;
  for (int i = 0; i < count; ++i) {
    IceSetHostBasedAuthProc(listeners[i], let_in);
    char* id = IceGetListenConnectionString(listeners[i]);
    if (local < 0 && id != nullptr && strncmp(id, "local/", 6) == 0) {
      local = i;
      say(id);
    }
    free(id);
  }
  if (local < 0) {
    fprintf(stderr, "session manager: no local socket\n");
    return 1;
  }

  char line[64];
  size_t used = 0;
  for (;;) {
    pollfd fds[3] = {{0, POLLIN, 0},
                     {IceGetListenConnectionNumber(listeners[local]), POLLIN, 0},
                     {client_ice != nullptr ? IceConnectionNumber(client_ice) : -1, POLLIN, 0}};
    if (poll(fds, 3, -1) < 0) continue;
    if (fds[1].revents & POLLIN) {
      IceAcceptStatus status;
      IceConn ice = IceAcceptConnection(listeners[local], &status);
      if (ice != nullptr && status == IceAcceptSuccess) {
        IceConnectStatus state;
        while ((state = IceConnectionStatus(ice)) == IceConnectPending) {
          if (IceProcessMessages(ice, nullptr, nullptr) == IceProcessMessagesIOError) break;
        }
        if (state == IceConnectAccepted) {
          client_ice = ice;
        } else {
          IceCloseConnection(ice);
        }
      }
    }
    if (client_ice != nullptr && (fds[2].revents & (POLLIN | POLLHUP))) {
      if (IceProcessMessages(client_ice, nullptr, nullptr) == IceProcessMessagesIOError) {
        if (client_sms != nullptr) SmsCleanUp(client_sms);
        IceSetShutdownNegotiation(client_ice, False);
        IceCloseConnection(client_ice);
        client_sms = nullptr;
        client_ice = nullptr;
        registered = false;
        say("closed");
      }
    }
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      const ssize_t got = read(0, line + used, sizeof line - 1 - used);
      if (got <= 0) break;
      used += (size_t)got;
      line[used] = '\0';
      char* end;
      while ((end = strchr(line, '\n')) != nullptr) {
        *end = '\0';
        const int logout = strcmp(line, "logout") == 0;
        if ((logout || strcmp(line, "checkpoint") == 0) && client_sms != nullptr && registered) {
          SmsSaveYourself(client_sms, SmSaveBoth, logout, SmInteractStyleNone, False);
        }
        const size_t rest = used - (size_t)(end + 1 - line);
        memmove(line, end + 1, rest + 1);
        used = rest;
      }
      if (used == sizeof line - 1) used = 0;  // an overlong line: dropped
    }
  }
  IceFreeListenObjs(count, listeners);
  return 0;
}
