// A remote surface built on osc.js, as phone and browser control apps are: every
// number goes out as a float. It sends its messages from its own UDP port, one
// after the other, then prints what comes back for a while, one line per message:
//   <ms since start> <from port> <address> <args...>
//
//   node client.js APP_PORT LISTEN_MS ADDRESS [ARG...] [-- ADDRESS [ARG...]]...
//
// ARG: a number (sent as float "f") or anything else (sent as string "s").
"use strict";

const osc = require ("osc");

const [appPort, listenMs, ...words] = process.argv.slice (2);
// What osc.js does with a plain number: it goes out as a float.
const toArgument = (a) => (a !== "" && !isNaN (Number (a)) ? { type: "f", value: Number (a) } : { type: "s", value: a });
const messages = words.join ("\u0000").split ("\u0000--\u0000").map ((m) => m.split ("\u0000"))
                     .map (([address, ...rest]) => ({ address, args: rest.map (toArgument) }));

const port = new osc.UDPPort ({ localAddress: "127.0.0.1", localPort: 0, metadata: true });
const start = Date.now();

port.on ("message", (message, timeTag, info) => {
    const values = message.args.map ((a) => (a.type === "f" || a.type === "d" ? a.value.toFixed (3) : String (a.value)));
    console.log ([Date.now() - start, info.port, message.address, ...values].join (" "));
});

port.on ("error", (e) => console.error ("osc.js: " + e.message));

port.on ("ready", () => {
    console.log ("local-port " + port.socket.address().port);
    // Sent a moment apart, so that they arrive in order and are handled one by one.
    messages.forEach ((m, i) => setTimeout (() => port.send (m, "127.0.0.1", Number (appPort)), 100 * i));
    setTimeout (() => port.close(), Number (listenMs));
});

port.open();
