#pragma once
// Points the template loader's link hooks at the link: the PC address and
// hang-up delay that travel in a template, the link kind, the network connect
// test and the serial settings.
void installLinkTemplateHooks();
