// Resources as data: dialog templates, dialog-initialisation data (combo-box
// list items), the string table and icons, looked up by number in the
// resource set the application installs. Texts are code page 932 bytes.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace platform {

// What a control in a dialog template is. Together with its styles this is
// the control's window class (Button, Edit, ComboBox, Static).
enum class ControlKind {
  kPushButton,  // BS_PUSHBUTTON or BS_DEFPUSHBUTTON
  kCheckBox,    // BS_CHECKBOX or BS_AUTOCHECKBOX (and the three-state ones)
  kEdit,        // single-line edit
  kComboBox,    // CBS_DROPDOWN: an edit field with a drop-down list
  kStaticText,  // SS_LEFT and friends
  kStaticIcon,  // SS_ICON: shows `icon`
};

// One control of a dialog template. Position and size are in dialog units.
struct ControlTemplate {
  int id = IDC_STATIC;
  ControlKind kind = ControlKind::kStaticText;
  std::string text;  // the initial text, code page 932; unused for a static icon
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  DWORD style = 0;     // WS_CHILD and WS_VISIBLE are written out, as in a template
  DWORD ex_style = 0;  // WS_EX_*
  UINT icon = 0;       // a static icon's icon resource number
};

// The font a dialog template names; the dialog units follow from it.
struct DialogFont {
  int point_size = 0;
  std::string face;  // code page 932, e.g. "ＭＳ Ｐゴシック"
  int weight = 0;
  bool italic = false;
  int charset = 1;  // DEFAULT_CHARSET
};

// A dialog template: the dialog window and its controls in template order,
// which is the creation order and the tab order.
struct DialogTemplate {
  UINT id = 0;
  std::string caption;  // code page 932
  DWORD style = 0;      // WS_*, DS_*
  DWORD ex_style = 0;   // WS_EX_*
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  DialogFont font;
  std::vector<ControlTemplate> controls;
};

// One entry of a dialog's initialisation data: a message (CB_ADDSTRING for a
// combo box's list item) sent with `text` to control `control_id` when the
// dialog opens, before its first data exchange.
struct DialogInitEntry {
  int control_id = 0;
  UINT message = CB_ADDSTRING;
  std::string text;  // code page 932
};

// An icon's picture, kept the way XPM keeps it: a palette of colours, each
// named by a key of `chars_per_pixel` characters, and `height` rows of
// `width` keys each. Colours are 0xAARRGGBB; alpha 0 is transparent.
struct Icon {
  UINT id = 0;
  int width = 0;
  int height = 0;
  int chars_per_pixel = 1;
  std::vector<std::pair<std::string, std::uint32_t>> palette;
  std::vector<std::string> rows;

  // Whether rows, row lengths and keys agree with width, height and palette.
  [[nodiscard]] bool IsValid() const;
  // The colour at (x, y), 0 (transparent) outside the picture or for an
  // unknown key.
  [[nodiscard]] std::uint32_t PixelAt(int x, int y) const;
  // Every pixel's colour, row by row (as PixelAt gives them), in one pass;
  // empty when the picture is not valid.
  [[nodiscard]] std::vector<std::uint32_t> Pixels() const;
};

// The resources of one application, looked up by number.
class ResourceSet {
 public:
  void AddDialog(DialogTemplate dialog);
  // The initialisation data of dialog `dialog_id`, in the order it is sent.
  void AddDialogInit(UINT dialog_id, std::vector<DialogInitEntry> entries);
  void AddString(UINT id, std::string text);
  void AddIcon(Icon icon);

  // nullptr when there is no such resource.
  [[nodiscard]] const DialogTemplate* FindDialog(UINT id) const;
  [[nodiscard]] const std::vector<DialogInitEntry>* FindDialogInit(UINT dialog_id) const;
  [[nodiscard]] const std::string* FindString(UINT id) const;
  [[nodiscard]] std::shared_ptr<const Icon> FindIcon(UINT id) const;

 private:
  std::map<UINT, DialogTemplate> dialogs_;
  std::map<UINT, std::vector<DialogInitEntry>> inits_;
  std::map<UINT, std::string> strings_;
  std::map<UINT, std::shared_ptr<const Icon>> icons_;
};

// Installs the application's resources in the current model state
// (model_state.h), replacing any earlier set; nullptr uninstalls. Windows
// created earlier keep working.
void InstallResources(std::shared_ptr<const ResourceSet> resources);
// The installed set; an empty set when none is installed.
const ResourceSet& Resources();

// The icon `id` of the installed resources at the system's icon size, or
// nullptr when there is none. The handle is shared: every call for the same
// icon gives the same handle, and it stays valid as long as the model state
// (for the program: until it ends), also after the resources are replaced.
HICON LoadIcon(UINT id);

}  // namespace platform
