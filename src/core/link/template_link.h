#pragma once
// Connects the link to what loading a template asks of it: the link kind,
// the network connect test and the serial settings. Connecting again replaces
// the earlier connections.
void connectTemplateLink();
