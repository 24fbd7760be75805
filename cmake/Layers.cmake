# The layers of the program, lowest first: each entry is a library and the folders under src/ it is built
# from. A layer may use the layers before it and, within one entry, its peer folders; never a later one.
# The build (CMakeLists.txt) and the include check (cmake/CheckLayers.cmake) both read this list.
set(MM_LAYERS
  "mm_host=host"
  "mm_platform=platform"
  "mm_framework=framework"
  "mm_data=data"
  "mm_game=shopfloor,customers,progression,menus"
  "mm_content=content"
  "mm_boot=boot"
)
