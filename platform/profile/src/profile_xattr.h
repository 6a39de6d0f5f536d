// What a replaced file must carry over besides its owner and mode: its
// extended attributes, the access control list among them
// (system.posix_acl_access), so that a save widens nobody's access.
#pragma once

namespace platform::profile_detail {

// Gives the new file `to` exactly the extended attributes of the old file
// `from`: those it lacks are set, those only it has (one inherited from the
// folder's default ACL, say) are removed. False when that cannot be done (an
// attribute this user may not set, a file system without them while the old
// file has some); the caller then writes the old file in place instead.
bool CopyExtendedAttributes(int from, int to);

}  // namespace platform::profile_detail
