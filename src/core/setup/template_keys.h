#pragma once
// The keys of every template section, listed once in the order the writer
// writes them, with their defaults and the conditions under which they are
// read and written. The reader and the writer walk the same lists, so a key
// can never be read from one name and written to another.
#include <cstdint>
#include <string>
#include <vector>

#include "setup/setup_record.h"
#include "setup/template_service.h"

namespace tpl {

class KeyIo {
public:
    virtual ~KeyIo() = default;
    // Starts a section; failName is the name a failed write reports.
    virtual void section(const std::string& name, const std::string& failName) = 0;
    // A text value.
    virtual void text(const std::string& key, Text& field, const std::string& def, bool readWhen,
                      bool writeWhen) = 0;
    // A 16-bit integer field stored as decimal text.
    virtual void integer(const std::string& key, int16_t& field, const std::string& def,
                         bool readWhen, bool writeWhen) = 0;
    // A print header line, stored within double quotes.
    virtual void quoted(const std::string& key, Text& field) = 0;
    // A device id: read as a whole number of at least two digits.
    virtual void deviceId(const std::string& key, Text& field, const std::string& def) = 0;
    // A model option: "-1" on, anything else off; it lives in a feature flag.
    virtual void option(const std::string& key, OptionButton button) = 0;

    void text(const std::string& key, Text& field, const std::string& def, bool when = true) {
        text(key, field, def, when, when);
    }
    void integer(const std::string& key, int16_t& field, const std::string& def, bool when = true) {
        integer(key, field, def, when, when);
    }
};

// Buffer sizes of the readers, by section.
constexpr std::size_t kBufDefault = 80;
constexpr std::size_t kBufAdministrative = 20;
constexpr std::size_t kBufControl = 128;
constexpr std::size_t kBufPrintHeader = 43;

int16_t optionFlag(OptionButton b);

void keysPrintHeader(KeyIo& io);
void keysAdministrative(KeyIo& io);
void keysSystemParam(KeyIo& io);
void keysSystemDisp(KeyIo& io);
void keysIndicators(KeyIo& io);
void keysSystemUnits(KeyIo& io);
// everyModel: the keys of both layouts, the one-fluid section of models 1 and 5
// and the ten fluid sections of the others.
void keysSystemInputMedium(KeyIo& io, bool everyModel = false);
void keysSystemInputFlow(KeyIo& io);
void keysCompensation(KeyIo& io, int16_t input);
void keysOutputPulse(KeyIo& io);
void keysOutputCurrent(KeyIo& io, int16_t output);
void keysRelay(KeyIo& io, int16_t relay);
void keysSystemComm(KeyIo& io);
void keysTimeClock(KeyIo& io);
void keysNetworkCard(KeyIo& io);
void keysModem(KeyIo& io);
void keysSystemPrint(KeyIo& io);
// table 0: point table A (Linearization), 1: table B (LinearizationB),
// 2: the self-diagnostic table (LinearizationDiag), kept like the other two so
// that what the setup report prints of it is what the file holds.
void keysLinearization(KeyIo& io, int table);
void keysCtrlInputs(KeyIo& io);

// Which keys a walk of every section lists.
enum class KeySet {
    Saved,      // what a save writes for the model and its options
    Read,       // what a load reads for the model, whatever its options
    EveryModel, // what any model keeps
};
// Every section of the key set, in the order a save writes them. The
// SystemComm keys go to comm when given (a save does not test those writes).
void keysInSaveOrder(KeyIo& io, KeyIo* comm = nullptr, KeySet keys = KeySet::Saved);

// Every section reader in the order a load calls them.
void readAllSections();
// What a file holds of a template: a key this model reads, or only keys that
// other models keep (otherSections: the sections that hold them), or no key of
// a template at all (empty, a text file, random bytes).
enum class Holding { ThisModel, OtherModels, Nothing };
struct FileHolding {
    Holding holding = Holding::Nothing;
    std::vector<std::string> otherSections;
};
FileHolding holdingOf(const std::string& file);

// How many relay sections a save writes for the model and options.
int relaySectionCount();
// Rows of a point table that templates hold (gNumLinearPoints within 0..41).
int linearPointCount();

} // namespace tpl
