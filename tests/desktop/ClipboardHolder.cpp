// A program that takes the X clipboard and answers requests for it as a given kind of holder does,
// well or badly, for the tests of pasting from another program. It says on its output that it
// holds the clipboard, then names each request it gets, a line each, and says "done" each time a
// requestor has taken the last part of a text handed over in parts.
//
// Usage: ClipboardHolder MODE [ARGUMENT [SELECTION]]   (SELECTION: CLIPBOARD unless given)
//   silent    answers nothing at all
//   targets   names its targets (UTF8_STRING), and never hands the text over
//   dies      names its targets, and ends when asked for the text, as a holder that crashes
//   image     offers an image (image/png) and nothing else
//   empty     offers text, and hands over none of it
//   latin1    offers text as STRING only, in Latin-1: "1 2 " and an e with an acute accent
//   numbers   hands over the numbers 1 to ARGUMENT, one a line, in parts of 64 KB (the INCR
//             protocol), to any number of requestors at once
//   UTF8_STRING, COMPOUND_TEXT or STRING
//             offers text in that target only, its bytes given in hexadecimal as ARGUMENT
//   piece     hands over one piece of ARGUMENT digits 1, in parts
//   endless   hands over parts of numbers for ever
//   wrongtype names UTF8_STRING, and hands over bytes of the type image/png in its place
//   format16  hands over its text in units of 16 bits, which no text comes in
// The numbers 1 to ARGUMENT in parts, with a fault on the way, as holders have been seen to do:
//   skip      writes a part and at once the next one over it, before the first was taken away
//   repeat    writes a part twice, the second time before the first was taken away
//   short     says how long its text is, and ends it half way
//   retype    hands over its third part as STRING, the others as UTF8_STRING
//   retake    takes the clipboard anew half way, as a program that copies again
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TFree {
    void operator()(void* p) const { std::free(p); }
};

xcb_connection_t* connection = nullptr;

xcb_atom_t Atom(const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, TFree> reply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply != nullptr ? reply->atom : xcb_atom_t{XCB_NONE};
}

std::string AtomName(xcb_atom_t atom) {
    const std::unique_ptr<xcb_get_atom_name_reply_t, TFree> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (reply == nullptr) {
        return "?";
    }
    return {xcb_get_atom_name_name(reply.get()),
            static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get()))};
}

void Notify(const xcb_selection_request_event_t& request, xcb_atom_t property) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(connection);
}

void Put(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
         const void* data, std::size_t units) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, format,
                        static_cast<std::uint32_t>(units), data);
}

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::strtol(hex.substr(i, 2).c_str(), nullptr, 16));
    }
    return bytes;
}

// A transfer in parts under way: what is left to hand over to a requestor's property.
struct TTransfer {
    xcb_atom_t property;
    xcb_atom_t type;
    std::size_t offset;
    int part;
};

constexpr std::size_t PartBytes = 64 * 1024;

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "silent";
    const std::string argument = argc > 2 ? argv[2] : "";
    const long count = std::strtol(argument.c_str(), nullptr, 10);
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t clipboard = Atom(argc > 3 ? argv[3] : "CLIPBOARD");
    const xcb_atom_t targets = Atom("TARGETS");
    const xcb_atom_t utf8 = Atom("UTF8_STRING");
    const xcb_atom_t png = Atom("image/png");
    const xcb_atom_t incr = Atom("INCR");

    const bool faulty = mode == "skip" || mode == "repeat" || mode == "short" || mode == "retype" ||
                        mode == "retake";
    std::string text;
    xcb_atom_t textType = utf8;
    if (mode == "latin1") {
        text = "1 2 \xE9";
        textType = XCB_ATOM_STRING;
    } else if (mode == "numbers" || faulty) {
        for (long i = 1; i <= count; ++i) {
            text += std::to_string(i) + '\n';
        }
    } else if (mode == "UTF8_STRING" || mode == "COMPOUND_TEXT" || mode == "STRING") {
        text = FromHex(argument);
        textType = Atom(mode.c_str());
    } else if (mode == "piece") {
        text.assign(static_cast<std::size_t>(count), '1');
    } else if (mode == "wrongtype" || mode == "format16") {
        text = "1 2 3 4";
    }
    const bool endless = mode == "endless";
    // What is written in place of the text's own type, or of its units of 8 bits.
    const xcb_atom_t givenType = mode == "wrongtype" ? png : textType;
    const std::uint8_t givenFormat = mode == "format16" ? 16 : 8;

    xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
    const std::unique_ptr<xcb_get_selection_owner_reply_t, TFree> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, clipboard),
                                      nullptr));
    if (owner == nullptr || owner->owner != window) {
        std::fprintf(stderr, "could not take the clipboard\n");
        return 1;
    }
    std::printf("holding the clipboard\n");
    std::fflush(stdout);

    const std::string endlessPart = [] {
        std::string part;
        while (part.size() < PartBytes) {
            part += "1 ";
        }
        return part;
    }();
    std::map<xcb_window_t, TTransfer> transfers;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const std::unique_ptr<xcb_generic_event_t, TFree> owned(event);
        const int type = event->response_type & 0x7f;
        if (type == XCB_PROPERTY_NOTIFY) {
            // A requestor took the last part away: the next one, or the empty one that ends it.
            const auto& change = *reinterpret_cast<xcb_property_notify_event_t*>(event);
            const auto found = transfers.find(change.window);
            if (found == transfers.end() || change.state != XCB_PROPERTY_DELETE ||
                change.atom != found->second.property) {
                continue;
            }
            TTransfer& transfer = found->second;
            ++transfer.part;
            if (transfer.offset == std::string::npos) {
                // The empty part is taken too: the transfer is over.
                std::printf("done\n");
                std::fflush(stdout);
                transfers.erase(found);
                continue;
            }
            if (endless) {
                Put(change.window, transfer.property, transfer.type, 8, endlessPart.data(),
                    endlessPart.size());
                xcb_flush(connection);
                continue;
            }
            const std::size_t end = mode == "short" ? text.size() / 2 : text.size();
            const auto put = [&] {
                const std::size_t part = std::min(PartBytes, end - transfer.offset);
                const xcb_atom_t partType = mode == "retype" && transfer.part == 3
                                                ? xcb_atom_t{XCB_ATOM_STRING}
                                                : transfer.type;
                Put(change.window, transfer.property, partType, givenFormat,
                    text.data() + transfer.offset, part / (givenFormat / 8));
                return part;
            };
            std::size_t part = put();
            if (mode == "repeat" && transfer.part == 3) {
                put();
            } else if (mode == "skip" && transfer.part == 3 && part > 0) {
                transfer.offset += part;
                part = put();
            } else if (mode == "retake" && transfer.part == 3) {
                xcb_set_selection_owner(connection, window, clipboard, XCB_CURRENT_TIME);
            }
            xcb_flush(connection);
            transfer.offset = part == 0 ? std::string::npos : transfer.offset + part;
            continue;
        }
        if (type == XCB_SELECTION_CLEAR) {
            return 0;
        }
        if (type != XCB_SELECTION_REQUEST) {
            continue;
        }
        const auto& request = *reinterpret_cast<xcb_selection_request_event_t*>(event);
        std::printf("request %s\n", AtomName(request.target).c_str());
        std::fflush(stdout);
        if (mode == "silent") {
            continue;
        }
        const xcb_atom_t property =
            request.property != XCB_NONE ? request.property : request.target;
        if (request.target == targets) {
            std::vector<xcb_atom_t> offered{targets};
            offered.push_back(mode == "image" ? png : textType);
            Put(request.requestor, property, XCB_ATOM_ATOM, 32, offered.data(), offered.size());
            Notify(request, property);
            continue;
        }
        if (mode == "targets") {
            continue;
        }
        if (mode == "dies") {
            return 0;
        }
        if (mode == "image" || request.target != textType) {
            Notify(request, XCB_NONE);
            continue;
        }
        if (text.size() <= PartBytes && !endless && !faulty) {
            Put(request.requestor, property, givenType, givenFormat, text.data(),
                text.size() / (givenFormat / 8));
            Notify(request, property);
            continue;
        }
        // In parts: the size first, under the type INCR; each part once the last is taken.
        const std::uint32_t size = static_cast<std::uint32_t>(text.size());
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection, request.requestor, XCB_CW_EVENT_MASK, &events);
        transfers[request.requestor] = {property, givenType, 0, 0};
        Put(request.requestor, property, incr, 32, &size, endless ? 0 : 1);
        Notify(request, property);
    }
    return 0;
}
