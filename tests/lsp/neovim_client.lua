-- The language server driven by Neovim's own client, headless: a copy of the example board
-- with one misspelt statement in an include is opened; the diagnostic, a completion, a hover,
-- the definitions and the outline are asked for; the line is mended in the editor and the
-- diagnostic goes. The board's files are the same afterwards: the server writes nothing.
-- Run as: KELP=... BOARD=... WORK=... nvim --headless -u NONE -i NONE -n -c 'luafile this'
local kelp, board, work = os.getenv('KELP'), os.getenv('BOARD'), os.getenv('WORK')
local failures = {}

local function check(ok, what)
  if not ok then table.insert(failures, what) end
end

local function finish()
  for _, f in ipairs(failures) do io.stderr:write('FAILED: ' .. f .. '\n') end
  io.stderr:write(#failures == 0 and 'all checks passed\n' or '')
  vim.cmd((#failures == 0) and 'qall!' or 'cquit 1')
end

local ok, err = pcall(function()
  vim.fn.delete(work, 'rf')
  vim.fn.mkdir(work, 'p')
  vim.fn.system({ 'cp', '-r', board .. '/.', work })
  -- The mistake: line 5 of areas.ctl reads "MsgNme LOCAL".
  local areas = work .. '/areas.ctl'
  local lines = vim.fn.readfile(areas)
  lines[5] = '  MsgNme LOCAL'
  vim.fn.writefile(lines, areas)
  local before = vim.fn.system({ 'sh', '-c', 'cd "$0" && find . -type f | sort | xargs md5sum', work })

  local config = {
    name = 'kelp',
    cmd = { kelp, '--lsp' },
    cmd_cwd = work,
    cmd_env = { KELP_DRIVE_C = work },
    root_dir = work,
    init_options = { controlFile = 'board.ctl' },
  }
  local client_id = vim.lsp.start_client(config)
  check(client_id ~= nil, 'the server starts')

  local function open(name)
    vim.cmd('edit ' .. work .. '/' .. name)
    local buf = vim.api.nvim_get_current_buf()
    vim.lsp.buf_attach_client(buf, client_id)
    return buf
  end
  local function request(buf, method, params)
    params.textDocument = { uri = vim.uri_from_bufnr(buf) }
    local answers = vim.lsp.buf_request_sync(buf, method, params, 10000) or {}
    local answer = answers[client_id] or {}
    check(answer.err == nil, method .. ' answers without an error')
    return answer.result
  end
  local function at(line, character) return { line = line, character = character } end

  local areas_buf = open('areas.ctl')
  local function on_line(lnum) return vim.diagnostic.get(areas_buf, { lnum = lnum }) end
  check(vim.wait(10000, function() return #on_line(4) > 0 end, 50),
        'a diagnostic is published for the include')
  local d = on_line(4)[1] or {}
  check(d.lnum == 4 and d.col == 2 and d.end_col == 8,
        'the diagnostic stands on the word MsgNme (line ' .. tostring(d.lnum) .. ', columns ' ..
        tostring(d.col) .. '-' .. tostring(d.end_col) .. ')')
  check(d.severity == vim.diagnostic.severity.WARN, 'it is a warning')
  check((d.message or ''):find("did you mean 'Msgname'", 1, true) ~= nil,
        'it suggests the statement: ' .. tostring(d.message))
  -- The example board's first area names menus that no Menu section defines (line 13).
  local dangling = on_line(12)[1] or {}
  check(dangling.col == 14 and dangling.end_col == 21 and
        dangling.severity == vim.diagnostic.severity.WARN,
        'a dangling menu name is a warning on the name: ' .. tostring(dangling.message))
  local actions = request(areas_buf, 'textDocument/codeAction', {
    range = { start = at(4, 2), ['end'] = at(4, 8) },
    context = { diagnostics = vim.lsp.diagnostic.get_line_diagnostics(areas_buf, 4) },
  }) or {}
  check(actions[1] ~= nil and actions[1].title == "Replace with 'Msgname'",
        'a quick fix replaces the word')

  local menus_buf = open('menus.ctl')
  -- Line 9: "  Display_Menu   MESSAGE ..."; after the verb come the board's menus.
  local items = request(menus_buf, 'textDocument/completion', { position = at(8, 17) }) or {}
  items = items.items or items
  local labels = {}
  for _, item in ipairs(items) do labels[item.label:lower()] = item end
  check(labels['message'] ~= nil and labels['edit'] ~= nil and labels['start'] ~= nil,
        'the menu names are offered after Display_Menu')
  check(labels['goodbye'] == nil, 'no verb is offered where a menu name goes')
  -- At the start of an option line: verbs and the menu statements, no area statement.
  local first = request(menus_buf, 'textDocument/completion', { position = at(8, 2) }) or {}
  first = first.items or first
  local words = {}
  for _, item in ipairs(first) do words[item.label:lower()] = item end
  check(words['goodbye'] ~= nil and words['title'] ~= nil, 'verbs and menu statements are offered')
  check(words['msgname'] == nil, 'no statement of another section is offered')
  check(words['title'] ~= nil and (words['title'].detail or '') ~= '', 'an item has its summary')

  local hover = request(menus_buf, 'textDocument/hover', { position = at(5, 4) }) or {}
  local text = hover.contents and (hover.contents.value or '') or ''
  check(text:find('title', 1, true) ~= nil, 'the hover gives the statement reference: ' .. text)
  local option = request(menus_buf, 'textDocument/hover', { position = at(8, 4) }) or {}
  local stored = option.contents and (option.contents.value or '') or ''
  check(stored:find('stored by the last compile: command 101', 1, true) ~= nil and
        stored:find('description `Message areas`', 1, true) ~= nil,
        'the hover on an option line gives the option as stored: ' .. stored)

  -- A statement of the parameter record: its field, default and the value the compile stored.
  local session_buf = open('session.ctl')
  local first_menu = request(session_buf, 'textDocument/hover', { position = at(41, 3) }) or {}
  local facts = first_menu.contents and (first_menu.contents.value or '') or ''
  check(facts:find('Field: `first_menu`', 1, true) ~= nil and
        facts:find('stored by the last compile: `MAIN`', 1, true) ~= nil,
        'the hover gives the field and the value stored: ' .. facts)

  local def = request(menus_buf, 'textDocument/definition', { position = at(8, 19) })
  def = def and (def[1] or def) or {}
  check(def.uri == vim.uri_from_fname(work .. '/menus.ctl') and def.range and def.range.start.line == 22,
        'the menu name leads to its Menu section')

  local board_buf = open('board.ctl')
  local inc = request(board_buf, 'textDocument/definition', { position = at(12, 10) })
  inc = inc and (inc[1] or inc) or {}
  check(inc.uri == vim.uri_from_fname(work .. '/areas.ctl'), 'an include leads to its file')

  local symbols = request(menus_buf, 'textDocument/documentSymbol', {}) or {}
  local names = {}
  for _, s in ipairs(symbols) do table.insert(names, s.name) end
  check(#names == 5 and names[1] == 'Menu MAIN START', 'the outline lists the menus: ' ..
        table.concat(names, ', '))

  -- The mistake mended in the editor, unsaved: the diagnostic goes.
  vim.api.nvim_buf_set_lines(areas_buf, 4, 5, false, { '  MsgName LOCAL' })
  check(vim.wait(10000, function() return #on_line(4) == 0 end, 50),
        'the diagnostic goes once the line is mended')
  check(#on_line(12) == 1, 'the others stay')

  vim.lsp.stop_client(client_id)
  vim.wait(5000, function() return vim.lsp.get_client_by_id(client_id) == nil end, 50)
  local after = vim.fn.system({ 'sh', '-c', 'cd "$0" && find . -type f | sort | xargs md5sum', work })
  check(before == after, 'the board is as it was: the server wrote nothing')
end)
if not ok then table.insert(failures, 'the script failed: ' .. tostring(err)) end
finish()
